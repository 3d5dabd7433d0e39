/*
 * Turns a table, an order and a list of ANDed conditions into parameterised SELECT statements and
 * runs them in two stages: one call fetches the matching row ids, another loads the records for
 * the ids a caller picks. Names are checked against the schema as each part is set, so the SQL
 * builders use their field lookups without testing them. WhereClause and BindConditions walk the
 * same condition list and must agree on which conditions emit placeholders, how many, and in which
 * order. Counting and listing share that pair, so both apply the same filter.
 */
#include "db/query.h"

#include <algorithm>
#include <unordered_map>

#include "base/search_fold.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/search_function.h"
#include "db/sql_values.h"

namespace quarin::db {
namespace {

// Long id lists are read in slices, under the engine's limit of bound values.
constexpr std::size_t kIdsPerStatement = 400;

// Checks nothing; an unknown field or a wrong number of values is only rejected when the condition
// reaches Where.
Condition Make(Condition::Op op, QStringList fields, std::vector<Value> values) {
    Condition condition;
    condition.op = op;
    condition.fields = std::move(fields);
    condition.values = std::move(values);
    return condition;
}

}  // namespace

Condition Condition::Equal(const QString& field, Value value) {
    return Make(Op::Equal, {field}, {std::move(value)});
}
Condition Condition::Between(const QString& field, Value low, Value high) {
    return Make(Op::Between, {field}, {std::move(low), std::move(high)});
}
Condition Condition::AtLeast(const QString& field, Value value) {
    return Make(Op::AtLeast, {field}, {std::move(value)});
}
Condition Condition::Below(const QString& field, Value value) {
    return Make(Op::Below, {field}, {std::move(value)});
}
Condition Condition::AtMost(const QString& field, Value value) {
    return Make(Op::AtMost, {field}, {std::move(value)});
}
Condition Condition::NullOrAtMost(const QString& field, Value value) {
    return Make(Op::NullOrAtMost, {field}, {std::move(value)});
}
// An empty list is allowed here and makes a condition that no row meets.
Condition Condition::AnyOf(const QString& field, std::vector<Value> values) {
    return Make(Op::AnyOf, {field}, std::move(values));
}
// The text is folded once here, while the SQL folds the columns through kFoldFunction, so two
// folded texts are compared.
Condition Condition::FoldedContains(const QStringList& fields, const QString& text) {
    return Make(Op::FoldedContains, fields, {Value(FoldForSearch(text))});
}

// Keeps plain pointers and owns neither: the connection must outlive the query, while the table
// definition belongs to the static schema lists.
Query::Query(Connection& connection, QStringView table)
    : connection_(&connection), def_(&RequireTable(connection.Kind(), table)) {}

Query& Query::OrderBy(const Order& order, bool descending) {
    for (const IndexField& field : order.Fields()) {
        if (!def_->FindField(field.name))
            throw DbError(
                QStringLiteral("Field %1 not found in table %2").arg(field.name, def_->Name()));
    }
    // Reached only after each field passed the check, so a call that throws leaves the earlier
    // order in place.
    order_ = order;
    descending_ = descending;
    return *this;
}

Query& Query::Fields(const QStringList& fields) {
    // Collected aside first, so an unknown name throws before the current choice is touched.
    std::vector<int> positions;
    for (const QString& name : fields) {
        const int at = def_->FieldIndex(name);
        if (at < 0)
            throw DbError(QStringLiteral("Field %1 not found in table %2").arg(name, def_->Name()));
        positions.push_back(at);
    }
    // An empty argument ends up here as an empty list, which switches back to reading all fields.
    fields_ = std::move(positions);
    return *this;
}

Query& Query::Where(const Condition& condition) {
    for (const QString& name : condition.fields) {
        if (!def_->FindField(name))
            throw DbError(QStringLiteral("Field %1 not found in table %2").arg(name, def_->Name()));
    }
    // The count has to match the marks WhereClause writes: two for BETWEEN, one for the others.
    // AnyOf is exempt, since it writes a mark for each value it gets, even none.
    const std::size_t needed = condition.op == Condition::Op::Between ? 2 : 1;
    if (condition.op != Condition::Op::AnyOf && condition.values.size() != needed)
        throw DbError(QStringLiteral("Wrong number of values for a condition"));
    // WhereClause and BindConditions call fields.front() without a test, which would be undefined
    // on an empty list.
    if (condition.fields.isEmpty())
        throw DbError(QStringLiteral("A condition names no field"));
    conditions_.push_back(condition);
    return *this;
}

Query& Query::ClearConditions() {
    conditions_.clear();
    return *this;
}

QString Query::WhereClause() const {
    QString clause;
    for (const Condition& condition : conditions_) {
        // Resolves the caller's spelling to the schema's, so "kundennr" is written as "Kundennr"
        // in quotes. The lookup cannot fail, because Where refused unknown names.
        const QString field = QuoteIdentifier(def_->FindField(condition.fields.front())->name);
        QString term;
        switch (condition.op) {
            case Condition::Op::Equal:
                term = field + QStringLiteral(" = ?");
                break;
            case Condition::Op::Between:
                term = field + QStringLiteral(" BETWEEN ? AND ?");
                break;
            case Condition::Op::AtLeast:
                term = field + QStringLiteral(" >= ?");
                break;
            case Condition::Op::Below:
                term = field + QStringLiteral(" < ?");
                break;
            case Condition::Op::AtMost:
                term = field + QStringLiteral(" <= ?");
                break;
            case Condition::Op::NullOrAtMost:
                // NULL <= ? is itself NULL and would drop the row, hence the separate test. The
                // parentheses keep the OR from swallowing neighbouring AND terms.
                term = QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(field);
                break;
            case Condition::Op::AnyOf: {
                if (condition.values.empty()) {
                    // A constant false for every row. It has no mark, and BindConditions binds
                    // nothing either, because its loop over the values runs zero times.
                    term = QStringLiteral("0");
                    break;
                }
                QString marks;
                for (std::size_t i = 0; i < condition.values.size(); ++i)
                    marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
                term = field + QStringLiteral(" IN (") + marks + u')';
                break;
            }
            case Condition::Op::FoldedContains: {
                // Goes on to the next condition of the outer loop, so neither a term nor a mark is
                // written. BindConditions skips by the same test; if the two differed, later
                // values would land on the wrong marks.
                if (condition.values.front().ToText().isEmpty())
                    continue;
                for (const QString& name : condition.fields) {
                    // Two fields A and B give the shape (instr(f("A"), ?) > 0 OR instr(f("B"), ?)
                    // > 0), with f standing for the fold function: one mark for each field.
                    term += term.isEmpty() ? QStringLiteral("(") : QStringLiteral(" OR ");
                    term += QStringLiteral("instr(%1(%2), ?) > 0")
                                .arg(QString::fromLatin1(kFoldFunction),
                                     QuoteIdentifier(def_->FindField(name)->name));
                }
                term += u')';
                break;
            }
        }
        // Looks at the text built so far and not at the loop position, because the first
        // conditions may have been skipped as empty searches.
        clause += clause.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        clause += term;
    }
    return clause;
}

void Query::BindConditions(SQLite::Statement& statement) const {
    // SQLite numbers bound values from 1. An Equal, a FoldedContains on two fields and a Between
    // take positions 1, then 2 and 3, then 4 and 5.
    int position = 1;
    for (const Condition& condition : conditions_) {
        if (condition.op == Condition::Op::FoldedContains) {
            const Value& needle = condition.values.front();
            if (needle.ToText().isEmpty())
                continue;
            // The same text is bound again for each field, since each instr term has a mark of its
            // own.
            for (qsizetype i = 0; i < condition.fields.size(); ++i)
                detail::BindValue(statement, position++, needle);
            continue;
        }
        // These values pass through ValueForField with the field's definition before they are
        // bound; the search text above goes in as it is.
        const FieldDef& field = *def_->FindField(condition.fields.front());
        for (const Value& value : condition.values)
            detail::BindValue(statement, position++, detail::ValueForField(field, value));
    }
}

std::int64_t Query::Count() const {
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdentifier(def_->Name())) +
        WhereClause();
    return detail::Guarded([&] {
        StatementLease statement = connection_->Prepare(sql);
        BindConditions(*statement);
        // COUNT(*) without grouping yields exactly one row, also for an empty table, so the result
        // of the step needs no test.
        statement->executeStep();
        return static_cast<std::int64_t>(statement->getColumn(0).getInt64());
    });
}

std::vector<std::int64_t> Query::RowIds() const {
    // In SQL, DESC covers only the term it follows, so it is repeated after every column.
    const QString direction = descending_ ? QStringLiteral(" DESC") : QString();
    QString order = QStringLiteral(" ORDER BY ");
    for (const IndexField& field : order_.Fields()) {
        order += QuoteIdentifier(field.name);
        // Must equal the collation CreateIndexSql gives the index, or SQLite cannot use that index
        // for the sorting.
        if (field.ignoreCase)
            order += QStringLiteral(" COLLATE NOCASE");
        order += direction + QStringLiteral(", ");
    }
    // Settles ties and makes the order total. One descending field Name1 gives ORDER BY "Name1"
    // DESC, rowid DESC; an order without fields leaves plain rowid order.
    order += QStringLiteral("rowid") + direction;
    const QString sql = QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdentifier(def_->Name())) +
                        WhereClause() + order;
    return detail::Guarded([&] {
        std::vector<std::int64_t> ids;
        StatementLease statement = connection_->Prepare(sql);
        BindConditions(*statement);
        while (statement->executeStep())
            ids.push_back(statement->getColumn(0).getInt64());
        return ids;
    });
}

std::vector<Record> Query::Rows(const std::vector<std::int64_t>& ids) const {
    // Only the columns the file has: an older database still lists its rows.
    const QStringList present = connection_->PhysicalFields(def_->Name());
    std::vector<int> positions;
    // The id is column 0 of each result row, which moves the fields to column 1 and up.
    QString columns = QStringLiteral("rowid");
    const auto add = [&](int at) {
        const QString& name = def_->Fields()[static_cast<std::size_t>(at)].name;
        // Leaves both the column list and the positions untouched, so result column c + 1 still
        // belongs to positions[c].
        if (!present.contains(name, Qt::CaseInsensitive))
            return;
        columns += u',' + QuoteIdentifier(name);
        positions.push_back(at);
    };
    if (fields_.empty()) {
        for (std::size_t i = 0; i < def_->Fields().size(); ++i)
            add(static_cast<int>(i));
    } else {
        for (int at : fields_)
            add(at);
    }

    // IN returns rows in an order of the engine's choosing; this map lets the last loop restore
    // the caller's.
    std::unordered_map<std::int64_t, Record> found;
    // 1000 ids make statements of 400, 400 and 200 marks. With no ids, no statement runs and the
    // result is empty.
    for (std::size_t start = 0; start < ids.size(); start += kIdsPerStatement) {
        const std::size_t count = std::min(kIdsPerStatement, ids.size() - start);
        QString marks;
        for (std::size_t i = 0; i < count; ++i)
            marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                                .arg(columns, QuoteIdentifier(def_->Name()), marks);
        detail::Guarded([&] {
            StatementLease statement = connection_->Prepare(sql);
            for (std::size_t i = 0; i < count; ++i)
                statement->bind(static_cast<int>(i + 1), static_cast<std::int64_t>(ids[start + i]));
            while (statement->executeStep()) {
                Record record(*def_);
                record.SetRowId(statement->getColumn(0).getInt64());
                for (std::size_t c = 0; c < positions.size(); ++c)
                    record.SetAt(positions[c], detail::ColumnValue(
                                                   statement->getColumn(static_cast<int>(c + 1))));
                // SetAt marked every column just read as assigned; left that way, a later Update
                // would write them all back.
                record.ClearAssigned();
                // An id requested in two slices is read twice, and emplace keeps the first record.
                found.emplace(record.RowId(), std::move(record));
            }
        });
    }
    std::vector<Record> rows;
    rows.reserve(found.size());
    for (std::int64_t id : ids) {
        const auto it = found.find(id);
        // Copies and does not move, because an id may occur twice: for 7, 3, 7 with row 3 deleted,
        // row 7 is returned two times.
        if (it != found.end())
            rows.push_back(it->second);
    }
    return rows;
}

}  // namespace quarin::db
