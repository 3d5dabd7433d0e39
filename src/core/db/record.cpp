/*
 * Holds a row's values in schema order beside one flag per field that tells whether it was set;
 * access by name resolves to a position first.
 */
#include "db/record.h"

#include "db/db_error.h"

namespace quarin::db {
namespace {

int RequireField(const TableDef& table, QStringView field) {
    const int index = table.FieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("Field %1 not found in table %2").arg(field, table.Name()));
    return index;
}

}  // namespace

Record::Record(const TableDef& table)
    : table_(&table), values_(table.Fields().size()), assigned_(table.Fields().size(), false) {}

const Value& Record::Get(QStringView field) const {
    return At(RequireField(*table_, field));
}

void Record::Set(QStringView field, Value value) {
    SetAt(RequireField(*table_, field), std::move(value));
}

void Record::SetAt(int index, Value value) {
    const auto i = static_cast<std::size_t>(index);
    // Throws on an index out of range before the unchecked flag write below; both vectors have the
    // table's field count.
    values_.at(i) = std::move(value);
    assigned_[i] = true;
}

void Record::ClearAssigned() {
    std::fill(assigned_.begin(), assigned_.end(), false);
}

}  // namespace quarin::db
