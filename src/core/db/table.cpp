/*
 * Turns table operations into SQL addressed by rowid and turns result rows back into records. An
 * Order supplies both the sort fields and the fields that keys are matched against, so a search
 * always uses the leading part of the order's field list. ForEach is the common read loop beneath
 * Find and Range. Records carry marks for their assigned fields: reading clears them, while Append
 * and Update write just the marked fields and clear the marks after success. Engine exceptions
 * from preparing and running statements leave as DbError through Guarded.
 */
#include "db/table.h"

#include <cstring>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/sql_values.h"

namespace quarin::db {
namespace {

// Fields A, ignoring case, and B give ORDER BY A COLLATE NOCASE, B, rowid, with the names quoted.
// An order without fields gives ORDER BY rowid alone.
QString OrderClause(const Order& order) {
    QString clause = QStringLiteral(" ORDER BY ");
    for (const IndexField& field : order.Fields()) {
        clause += QuoteIdentifier(field.name);
        if (field.ignoreCase)
            clause += QStringLiteral(" COLLATE NOCASE");
        clause += QStringLiteral(", ");
    }
    // Equal keys keep the order in which the rows were stored.
    return clause + QStringLiteral("rowid");
}

// Matches the first keyCount fields of the order, so two keys on a three-field order select by its
// first two fields. With no keys the clause is empty and the statement covers the whole table.
QString WhereClause(const Order& order, std::size_t keyCount) {
    if (keyCount > order.Fields().size())
        throw DbError(QStringLiteral("More key values than fields of the order"));
    QString clause;
    for (std::size_t i = 0; i < keyCount; ++i) {
        const IndexField& field = order.Fields()[i];
        clause += i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        clause += QuoteIdentifier(field.name) + QStringLiteral(" = ?");
        // The same collation as in OrderClause, so keys match by the comparison that sorts the
        // rows. NOCASE folds ASCII letters only: Ä and ä stay different.
        if (field.ignoreCase)
            clause += QStringLiteral(" COLLATE NOCASE");
    }
    return clause;
}

// Keys take the shape the field stores, so a text longer than the field is cut the same way and
// still finds its row. Callers run WhereClause first, which guarantees a field of the order for
// each key.
void BindKeys(SQLite::Statement& statement, const TableDef& table, const Order& order,
              const std::vector<Value>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const FieldDef* field = table.FindField(order.Fields()[i].name);
        detail::BindValue(statement, static_cast<int>(i + 1),
                          field ? detail::ValueForField(*field, keys[i]) : keys[i]);
    }
}

// The select list of the columns the file really has: a database from
// before an upgrade is still readable, its missing fields read as NULL.
// `positions` receives the schema position of each selected column.
QString SelectColumns(const Connection& connection, const TableDef& table,
                      std::vector<int>& positions) {
    const QStringList present = connection.PhysicalFields(table.Name());
    QString columns = QStringLiteral("rowid");
    for (std::size_t i = 0; i < table.Fields().size(); ++i) {
        if (!present.contains(table.Fields()[i].name, Qt::CaseInsensitive))
            continue;
        columns += u',' + QuoteIdentifier(table.Fields()[i].name);
        // With schema fields A, B, C and a file lacking B, the list is rowid,A,C and positions is
        // {0, 2}.
        positions.push_back(static_cast<int>(i));
    }
    return columns;
}

Record ReadRow(const TableDef& table, SQLite::Statement& statement,
               const std::vector<int>& positions) {
    Record record(table);
    record.SetRowId(statement.getColumn(0).getInt64());
    // Result column 0 is the rowid, so entry c of positions belongs to column c + 1.
    for (std::size_t c = 0; c < positions.size(); ++c)
        record.SetAt(positions[c],
                     detail::ColumnValue(statement.getColumn(static_cast<int>(c + 1))));
    // Loading is not a change: without this, Update would write back every column read.
    record.ClearAssigned();
    return record;
}

}  // namespace

Order Order::Natural() {
    return Order();
}

Order Order::ByIndex(const TableDef& table, QStringView logicalName) {
    const IndexDef* index = table.FindIndex(logicalName);
    if (!index) {
        throw DbError(
            QStringLiteral("Index %1 not found in table %2").arg(logicalName, table.Name()));
    }
    Order order;
    order.fields_ = index->fields;
    return order;
}

// Resolves names separated by semicolons, ignoring blanks around them and skipping empty parts; an
// empty list gives an order without fields, like Natural.
Order Order::ByFields(const TableDef& table, QStringView fieldList) {
    Order order;
    for (QStringView name : fieldList.split(u';', Qt::SkipEmptyParts)) {
        const FieldDef* field = table.FindField(name.trimmed());
        if (!field) {
            throw DbError(QStringLiteral("Field %1 not found in table %2").arg(name, table.Name()));
        }
        order.fields_.push_back({field->name, false});
    }
    // A field list that is the list of one of the table's indexes orders as
    // that index does, letter case ignored where the index ignores it.
    for (const IndexDef& index : table.Indexes()) {
        if (index.fields.size() != order.fields_.size())
            continue;
        bool same = true;
        // Fields must agree in number and sequence: Plz;Ort does not match an index on Ort, Plz.
        // The first matching index wins.
        for (std::size_t i = 0; i < index.fields.size() && same; ++i)
            same = index.fields[i].name == order.fields_[i].name;
        if (same) {
            order.fields_ = index.fields;
            break;
        }
    }
    return order;
}

// Keeps pointers to the connection and to the schema's table definition, so both must outlive this
// object.
Table::Table(Connection& connection, QStringView name)
    : connection_(&connection), def_(&RequireTable(connection.Kind(), name)) {}

namespace {

// Names a statement built for the record's assigned fields: the operation,
// the table and one bit per field.
QByteArray StatementKey(char operation, const TableDef& table, const Record& record) {
    const std::size_t count = table.Fields().size();
    // Ten fields need (10 + 7) / 8 = 2 bytes of bits; with 8-byte pointers the key then has 1 + 8
    // + 2 = 11 bytes.
    QByteArray key(static_cast<qsizetype>(1 + sizeof(const TableDef*) + (count + 7) / 8), '\0');
    key[0] = operation;
    const TableDef* address = &table;
    std::memcpy(key.data() + 1, &address, sizeof address);
    char* bits = key.data() + 1 + sizeof address;
    for (std::size_t i = 0; i < count; ++i) {
        if (record.IsAssigned(static_cast<int>(i)))
            bits[i / 8] = static_cast<char>(bits[i / 8] | (1 << (i % 8)));
    }
    return key;
}

// Binds the record's assigned fields in table order from position 1 on;
// returns the position after the last.
int BindAssigned(SQLite::Statement& statement, const std::vector<FieldDef>& fields,
                 const Record& record) {
    int position = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The same test and sequence as in the buildSql lambdas, so values meet their
        // placeholders: with fields 0 and 3 assigned they go to positions 1 and 2, and 3 is
        // returned.
        if (!record.IsAssigned(static_cast<int>(i)))
            continue;
        detail::BindValue(statement, position++,
                          detail::ValueForField(fields[i], record.At(static_cast<int>(i))));
    }
    return position;
}

}  // namespace

std::int64_t Table::Append(Record& record) {
    const std::vector<FieldDef>& fields = def_->Fields();
    const auto buildSql = [&] {
        QString columns;
        QString marks;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!record.IsAssigned(static_cast<int>(i)))
                continue;
            if (!columns.isEmpty()) {
                columns += u',';
                marks += u',';
            }
            columns += QuoteIdentifier(fields[i].name);
            marks += u'?';
        }
        // SQLite accepts no empty column list, so a record with nothing assigned needs this form.
        if (columns.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                .arg(QuoteIdentifier(def_->Name()));
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QuoteIdentifier(def_->Name()), columns, marks);
    };
    return detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(StatementKey('I', *def_, record), buildSql);
        BindAssigned(*statement, fields, record);
        statement->exec();
        // Has to be read before another insert on this connection replaces it.
        const std::int64_t rowId = connection_->Raw().getLastInsertRowid();
        record.SetRowId(rowId);
        // Reached only after a successful insert; a failed one leaves the marks, so Append can be
        // repeated with the same record.
        record.ClearAssigned();
        return rowId;
    });
}

void Table::Update(Record& record) {
    if (record.RowId() == 0)
        throw DbError(QStringLiteral("Update of a row that was never stored"));
    const std::vector<FieldDef>& fields = def_->Fields();
    bool any = false;
    for (std::size_t i = 0; i < fields.size() && !any; ++i)
        any = record.IsAssigned(static_cast<int>(i));
    // An UPDATE with an empty SET list is not valid SQL, so there is nothing to send.
    if (!any)
        return;
    const auto buildSql = [&] {
        QString assignments;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!record.IsAssigned(static_cast<int>(i)))
                continue;
            if (!assignments.isEmpty())
                assignments += u',';
            assignments += QuoteIdentifier(fields[i].name) + QStringLiteral(" = ?");
        }
        return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
            .arg(QuoteIdentifier(def_->Name()), assignments);
    };
    detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(StatementKey('U', *def_, record), buildSql);
        const int position = BindAssigned(*statement, fields, record);
        // The rowid placeholder comes after the assignments, at the position BindAssigned
        // returned.
        statement->bind(position, static_cast<std::int64_t>(record.RowId()));
        statement->exec();
        record.ClearAssigned();
    });
}

void Table::Remove(std::int64_t rowId) {
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdentifier(def_->Name()));
    detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(sql);
        statement->bind(1, static_cast<std::int64_t>(rowId));
        statement->exec();
    });
}

// Returns the number of deleted rows. Empty keys delete every row, whatever the order.
std::int64_t Table::RemoveRange(const Order& order, const std::vector<Value>& keys) {
    const QString sql = QStringLiteral("DELETE FROM %1").arg(QuoteIdentifier(def_->Name())) +
                        WhereClause(order, keys.size());
    return detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(sql);
        BindKeys(*statement, *def_, order, keys);
        return static_cast<std::int64_t>(statement->exec());
    });
}

void Table::Empty() {
    detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(
            QStringLiteral("DELETE FROM %1").arg(QuoteIdentifier(def_->Name())));
        statement->exec();
    });
}

std::int64_t Table::Count() const {
    return CountRange(Order::Natural(), {});
}

std::int64_t Table::CountRange(const Order& order, const std::vector<Value>& keys) const {
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdentifier(def_->Name())) +
        WhereClause(order, keys.size());
    return detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(sql);
        BindKeys(*statement, *def_, order, keys);
        // COUNT(*) yields one row even for an empty table, so the result of the step needs no
        // test.
        statement->executeStep();
        return static_cast<std::int64_t>(statement->getColumn(0).getInt64());
    });
}

std::optional<Record> Table::Get(std::int64_t rowId) const {
    std::vector<int> positions;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
            .arg(SelectColumns(*connection_, *def_, positions), QuoteIdentifier(def_->Name()));
    return detail::Guarded([&]() -> std::optional<Record> {
        StatementLease statement = connection_->Prepare(sql);
        statement->bind(1, static_cast<std::int64_t>(rowId));
        if (!statement->executeStep())
            return std::nullopt;
        return ReadRow(*def_, *statement, positions);
    });
}

// Stops ForEach at the first row; where rows are equal in all order fields, that is the one with
// the lowest rowid. With no keys it gives the first row of the whole order.
std::optional<Record> Table::Find(const Order& order, const std::vector<Value>& keys) const {
    std::optional<Record> found;
    ForEach(order, keys, [&](const Record& record) {
        found = record;
        return false;
    });
    return found;
}

std::vector<Record> Table::Range(const Order& order, const std::vector<Value>& keys) const {
    std::vector<Record> rows;
    ForEach(order, keys, [&](const Record& record) {
        rows.push_back(record);
        return true;
    });
    return rows;
}

// The statement is still open while visit runs, so rows that visit changes or adds in this table
// may or may not appear later in the loop.
void Table::ForEach(const Order& order, const std::vector<Value>& keys,
                    const std::function<bool(const Record&)>& visit) const {
    std::vector<int> positions;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2")
            .arg(SelectColumns(*connection_, *def_, positions), QuoteIdentifier(def_->Name())) +
        WhereClause(order, keys.size()) + OrderClause(order);
    detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(sql);
        BindKeys(*statement, *def_, order, keys);
        while (statement->executeStep()) {
            if (!visit(ReadRow(*def_, *statement, positions)))
                break;
        }
    });
}

}  // namespace quarin::db
