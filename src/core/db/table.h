#pragma once

#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "db/record.h"
#include "db/schema.h"
#include "db/value.h"

namespace quarin::db {

class Connection;

// The order of a table: one of its indexes by logical name, or a list of its
// fields ("Kundennr;Anlagennr"). Only names of the schema are accepted, so an
// ORDER BY never comes from input. Rows with equal keys keep the order in
// which they were stored.
class Order {
public:
    static Order Natural();
    // Raises DbError when the table has no such index or field.
    static Order ByIndex(const TableDef& table, QStringView logicalName);
    static Order ByFields(const TableDef& table, QStringView fieldList);

    const std::vector<IndexField>& Fields() const { return fields_; }

private:
    std::vector<IndexField> fields_;
};

// Access to one table of a connection: typed rows, ordered walks, exact key
// search on the leading fields of an order, master/detail ranges. Texts are
// cut to the field width before every write and every key lookup; fields of
// a case-insensitive index compare without regard to letter case.
class Table {
public:
    // Raises DbError when the connection's schema has no such table.
    Table(Connection& connection, QStringView name);

    const TableDef& Def() const { return *def_; }
    Connection& Db() const { return *connection_; }
    Record NewRecord() const { return Record(*def_); }
    Order ByIndex(QStringView logicalName) const { return Order::ByIndex(*def_, logicalName); }
    Order ByFields(QStringView fieldList) const { return Order::ByFields(*def_, fieldList); }

    // Stores the record's assigned fields as a new row; sets and returns its row id.
    std::int64_t Append(Record& record);
    // Writes the assigned fields into the row record.RowId().
    void Update(Record& record);
    void Remove(std::int64_t rowId);
    // Removes the rows whose leading fields of `order` equal `keys`; returns how many.
    std::int64_t RemoveRange(const Order& order, const std::vector<Value>& keys);
    void Empty();

    std::int64_t Count() const;
    std::int64_t CountRange(const Order& order, const std::vector<Value>& keys) const;

    std::optional<Record> Get(std::int64_t rowId) const;
    // The first row of the range (exact key search on the leading fields).
    std::optional<Record> Find(const Order& order, const std::vector<Value>& keys) const;
    // Every row whose leading fields of `order` equal `keys` (fewer keys than
    // fields compare only the leading ones; no keys is the whole table), in order.
    std::vector<Record> Range(const Order& order, const std::vector<Value>& keys = {}) const;
    std::vector<Record> All(const Order& order = Order::Natural()) const {
        return Range(order, {});
    }
    // Walks the range in order; `visit` returns false to stop early.
    void ForEach(const Order& order, const std::vector<Value>& keys,
                 const std::function<bool(const Record&)>& visit) const;

private:
    Connection* connection_;
    const TableDef* def_;
};

}  // namespace quarin::db
