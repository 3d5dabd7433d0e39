#pragma once

#include <vector>

#include "db/schema.h"

// The table data behind SchemaTables(); only schema.cpp reads it.
namespace quarin::db::schema_data {

std::vector<TableDef> MainTables();
std::vector<TableDef> SystemTables();
std::vector<TableDef> LanguageTables();

}  // namespace quarin::db::schema_data
