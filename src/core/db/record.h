#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

#include "db/schema.h"
#include "db/value.h"

namespace quarin::db {

// One row of a table, with the table's fields in schema order. A new record
// holds NULL everywhere; Set marks a field as assigned, and Append and Update
// write only the assigned fields (so a caller never overwrites what it did
// not touch, and a database from before an upgrade still takes rows).
class Record {
public:
    explicit Record(const TableDef& table);

    const TableDef& Table() const { return *table_; }
    // The row's id in its table; 0 for a record not yet stored.
    std::int64_t RowId() const { return rowId_; }
    void SetRowId(std::int64_t id) { rowId_ = id; }

    // Raises DbError for a field the table does not have.
    const Value& Get(QStringView field) const;
    void Set(QStringView field, Value value);
    const Value& At(int index) const { return values_[static_cast<std::size_t>(index)]; }
    void SetAt(int index, Value value);
    bool IsAssigned(int index) const { return assigned_[static_cast<std::size_t>(index)]; }
    // Forgets which fields were assigned (after a write, or a fresh read).
    void ClearAssigned();

    // Shorthands of Get(field).ToText() and so on.
    QString Text(QStringView field) const { return Get(field).ToText(); }
    std::int64_t Int(QStringView field) const { return Get(field).ToInt(); }
    double Float(QStringView field) const { return Get(field).ToFloat(); }

private:
    const TableDef* table_;
    std::int64_t rowId_ = 0;
    std::vector<Value> values_;
    std::vector<bool> assigned_;
};

}  // namespace quarin::db
