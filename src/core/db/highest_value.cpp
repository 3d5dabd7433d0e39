/*
 * Reads the largest value of one field, after both names have been resolved against the schema,
 * because identifiers cannot be bound as SQL parameters.
 */
#include "db/highest_value.h"

#include <SQLiteCpp/Statement.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/schema.h"

namespace quarin::db {

std::optional<std::int64_t> HighestValue(Connection& database, QStringView table,
                                         QStringView field) {
    const TableDef& def = RequireTable(database.Kind(), table);
    const FieldDef* column = def.FindField(field);
    if (column == nullptr)
        throw DbError(QStringLiteral("Table %1 has no field %2").arg(def.Name(), field));
    StatementLease query =
        database.Prepare(QStringLiteral("SELECT MAX(%1) FROM %2")
                             .arg(QuoteIdentifier(column->name), QuoteIdentifier(def.Name())));
    // MAX over an empty table still returns one row, holding NULL, so the null test is what
    // detects it.
    if (!query->executeStep() || query->getColumn(0).isNull())
        return std::nullopt;
    return query->getColumn(0).getInt64();
}

}  // namespace quarin::db
