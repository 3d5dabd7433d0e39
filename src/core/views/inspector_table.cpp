/*
 * Holds the database side of the inspector list: its columns and sort order, and adding, deleting
 * and saving rows of `Pruefer`. A new row gets just its number here; the remaining fields arrive
 * later through SaveInspector, which takes texts by field name and changes the row with the given
 * row id.
 */
#include "views/inspector_table.h"

#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"
#include "views/column_order.h"
#include "views/inspector_numbering.h"

namespace quarin::views {

const QStringList& InspectorColumns() {
    static const QStringList columns = {QStringLiteral("Nr"),      QStringLiteral("Name"),
                                        QStringLiteral("Strasse"), QStringLiteral("PLZ"),
                                        QStringLiteral("Ort"),     QStringLiteral("Tel"),
                                        QStringLiteral("Fax"),     QStringLiteral("Mobil"),
                                        QStringLiteral("Email"),   QStringLiteral("Pin")};
    return columns;
}

// The table definition is looked up without a connection, so an order can be worked out before any
// query exists.
std::optional<db::Order> InspectorOrderFor(const QString& field) {
    return OrderForColumn(db::RequireTable(db::DatabaseKind::Main, u"Pruefer"), field);
}

db::Query InspectorQuery(db::Connection& database, const std::optional<db::Order>& order) {
    db::Query query(database, u"Pruefer");
    query.OrderBy(order ? *order : db::Order::ByIndex(query.Def(), u"Nr"));
    return query;
}

std::int64_t AppendNewInspector(db::Connection& database) {
    db::Table pruefer(database, u"Pruefer");
    QStringList numbers;
    // All numbers are gathered before the new row is made. Natural order is enough, as
    // NextInspectorNumber does not depend on the sequence.
    pruefer.ForEach(db::Order::Natural(), {}, [&](const db::Record& row) {
        numbers << row.Text(u"Nr");
        return true;
    });
    db::Record row = pruefer.NewRecord();
    row.Set(u"Nr", db::Value(NextInspectorNumber(numbers, pruefer.Def().FindField(u"Nr")->width)));
    return pruefer.Append(row);
}

void DeleteInspectors(db::Connection& database, const std::vector<std::int64_t>& rowIds) {
    // The removals share one transaction that is committed after the loop, so they take effect
    // together.
    db::Transaction unit(database);
    db::Table pruefer(database, u"Pruefer");
    for (std::int64_t id : rowIds)
        pruefer.Remove(id);
    unit.Commit();
}

}  // namespace quarin::views

namespace quarin::views {

bool SaveInspector(db::Connection& database, std::int64_t rowId,
                   const std::map<QString, QString>& fields) {
    db::Table pruefer(database, u"Pruefer");
    db::Record update(pruefer.Def());
    update.SetRowId(rowId);
    for (const auto& [field, text] : fields) {
        if (field.compare(QStringLiteral("Pin"), Qt::CaseInsensitive) == 0) {
            const QString pin = text.trimmed();
            if (pin.isEmpty()) {
                // An emptied Pin is stored as a null value, which keeps "no Pin" apart from the
                // Pin 0.
                update.Set(u"Pin", db::Value());
                continue;
            }
            bool ok = false;
            const int value = pin.toInt(&ok);
            // The length is checked as well as the range: "00042" is refused although it reads as
            // 42. "0042" passes and is stored as the number 42, without its leading zeros.
            // Returning here skips the Update below, so fields already put into the record are not
            // written either.
            if (!ok || pin.size() > 4 || value < 0 || value > 9999)
                return false;
            update.Set(u"Pin", db::Value(value));
            continue;
        }
        // Names that the table does not have are passed over without an error, and `Mark` cannot
        // be changed this way, however it is capitalised.
        if (!pruefer.Def().FindField(field) ||
            field.compare(QStringLiteral("Mark"), Qt::CaseInsensitive) == 0)
            continue;
        update.Set(field, db::Value(text));
    }
    pruefer.Update(update);
    return true;
}

}  // namespace quarin::views
