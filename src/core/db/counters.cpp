/*
 * Hands out and sets named counters, one row of table Id for each name. CounterRow finds or
 * creates the row and reports which it did, so callers change only a row that was there before.
 * The writing paths run inside a Transaction and end with Commit.
 */
#include "db/counters.h"

#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"

namespace quarin::db {
namespace {

// The counter's row, created with `initial` when missing.
Record CounterRow(Table& ids, const QString& name, int initial, bool& created) {
    std::optional<Record> row = ids.Find(ids.ByIndex(u"Name"), {Value(name)});
    created = !row;
    if (row)
        return std::move(*row);
    Record fresh = ids.NewRecord();
    fresh.Set(u"Name", Value(name));
    fresh.Set(u"Wert", Value(initial));
    ids.Append(fresh);
    return fresh;
}

}  // namespace

int Counters::NextId(const QString& name) {
    Transaction unit(db_);
    Table ids(db_, u"Id");
    bool created = false;
    Record row = CounterRow(ids, name, 1, created);
    int value = 1;
    // A new row already holds 1, which is the id returned; a stored 7 becomes 8.
    if (!created) {
        value = static_cast<int>(row.Int(u"Wert")) + 1;
        row.Set(u"Wert", Value(value));
        ids.Update(row);
    }
    unit.Commit();
    return value;
}

int Counters::CurrentId(const QString& name) {
    Table ids(db_, u"Id");
    std::optional<Record> row = ids.Find(ids.ByIndex(u"Name"), {Value(name)});
    if (row)
        return static_cast<int>(row->Int(u"Wert"));
    // Reached only when the row is missing, so reading an existing counter starts no transaction.
    Transaction unit(db_);
    bool created = false;
    const Record fresh = CounterRow(ids, name, 1, created);
    unit.Commit();
    return static_cast<int>(fresh.Int(u"Wert"));
}

void Counters::SetId(const QString& name, int value) {
    Transaction unit(db_);
    Table ids(db_, u"Id");
    bool created = false;
    Record row = CounterRow(ids, name, value, created);
    // A row just created already holds the value.
    if (!created) {
        row.Set(u"Wert", Value(value));
        ids.Update(row);
    }
    unit.Commit();
}

}  // namespace quarin::db
