#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace quarin::db {

class Connection;

// The largest value of a numeric field of a schema table; nothing when the
// table is empty or the field holds no values. Raises DbError for a table or
// field the schema does not have.
std::optional<std::int64_t> HighestValue(Connection& database, QStringView table,
                                         QStringView field);

}  // namespace quarin::db
