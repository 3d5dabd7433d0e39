#pragma once

#include <QString>
#include <optional>

#include "db/table.h"

namespace quarin::views {

// The order a click on a column title gives: the table's index on exactly
// that one field; nullopt when there is none, so the grid keeps its order
// rather than sorting a large table without an index.
std::optional<db::Order> OrderForColumn(const db::TableDef& table, const QString& field);

}  // namespace quarin::views
