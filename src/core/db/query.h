#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "db/record.h"
#include "db/table.h"
#include "db/value.h"

namespace SQLite {
class Statement;
}

namespace quarin::db {

class Connection;

// One condition of a query on fields of the schema. The operators are a fixed
// list and every value is bound, so no input ever becomes part of the SQL.
struct Condition {
    enum class Op {
        Equal,           // field = value
        Between,         // low <= field <= high
        AtLeast,         // field >= value
        Below,           // field < value
        AtMost,          // field <= value
        NullOrAtMost,    // field IS NULL or field <= value ("unassigned": NULL or 0)
        AnyOf,           // field equals one of the values
        FoldedContains,  // the folded text of at least one field contains the folded value
    };
    Op op = Op::Equal;
    QStringList fields;
    std::vector<Value> values;

    static Condition Equal(const QString& field, Value value);
    static Condition Between(const QString& field, Value low, Value high);
    static Condition AtLeast(const QString& field, Value value);
    static Condition Below(const QString& field, Value value);
    static Condition AtMost(const QString& field, Value value);
    static Condition NullOrAtMost(const QString& field, Value value);
    static Condition AnyOf(const QString& field, std::vector<Value> values);
    // Folded as FoldForSearch folds; an empty folded text lets every row pass.
    static Condition FoldedContains(const QStringList& fields, const QString& text);
};

// A table, an order, the fields to read and an AND of conditions. The lists
// built on it hold row ids only and fetch the rows they show, so a list of a
// hundred thousand measurements never sits in memory.
class Query {
public:
    // Raises DbError when the connection's schema has no such table.
    Query(Connection& connection, QStringView table);

    const TableDef& Def() const { return *def_; }
    Connection& Db() const { return *connection_; }

    // Rows with equal keys keep the order they were stored in (descending:
    // the reverse).
    Query& OrderBy(const Order& order, bool descending = false);
    // The fields Rows reads; empty (the default) reads all of them. Raises
    // DbError for a field the table does not have.
    Query& Fields(const QStringList& fields);
    // Raises DbError for a field the table does not have.
    Query& Where(const Condition& condition);
    Query& ClearConditions();

    std::int64_t Count() const;
    std::vector<std::int64_t> RowIds() const;
    // The rows of these ids in the given order (ids no longer present are
    // left out), with only the chosen fields read; the others stay NULL.
    std::vector<Record> Rows(const std::vector<std::int64_t>& ids) const;

private:
    QString WhereClause() const;
    void BindConditions(SQLite::Statement& statement) const;

    Connection* connection_;
    const TableDef* def_;
    Order order_ = Order::Natural();
    bool descending_ = false;
    std::vector<int> fields_;  // schema positions; empty: all
    std::vector<Condition> conditions_;
};

}  // namespace quarin::db
