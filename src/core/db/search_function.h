#pragma once

#include <SQLiteCpp/Database.h>

namespace quarin::db {

// The SQL function "quarin_fold"(text) gives FoldForSearch of its argument,
// so a folded contains runs inside the engine without reading rows out.
inline constexpr const char* kFoldFunction = "quarin_fold";
void RegisterSearchFunction(SQLite::Database& database);

}  // namespace quarin::db
