/*
 * Supplies the column lists of the customer view's grids and builds the queries that fill them.
 * Each query is put together the same way: choose the table, set the caller's order or a default
 * index, then add conditions. Columns of the installations table that belong to the owner are not
 * fields of `Anlagen`; OwnerColumnField translates them into fields of `Kunden`. The functions
 * keep no state besides the constant lists.
 */
#include "views/customer_lists.h"

#include "base/text_helpers.h"
#include "db/connection.h"

namespace quarin::views {

using db::Condition;
using db::Value;

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The other column functions work the same way.
const QStringList& CustomerColumns() {
    static const QStringList columns = {QStringLiteral("Kundennr"), QStringLiteral("Name1"),
                                        QStringLiteral("Name2"),    QStringLiteral("Strasse"),
                                        QStringLiteral("Plz"),      QStringLiteral("Ort"),
                                        QStringLiteral("Tel"),      QStringLiteral("Fax"),
                                        QStringLiteral("Mobil"),    QStringLiteral("Email")};
    return columns;
}

const QStringList& CustomerInstallationColumns() {
    static const QStringList columns = {
        QStringLiteral("Mark"),          QStringLiteral("Anlagennr"),
        QStringLiteral("AnlagenArt"),    QStringLiteral("Name"),
        QStringLiteral("Strasse"),       QStringLiteral("Ort"),
        QStringLiteral("LetzteMessung"), QStringLiteral("NaechsteMessung")};
    return columns;
}

const QStringList& InstallationColumns() {
    static const QStringList columns = {QStringLiteral("Mark"),
                                        QStringLiteral("Kundennr"),
                                        QStringLiteral("Anlagennr"),
                                        QStringLiteral("AnlagenArt"),
                                        QStringLiteral("Name"),
                                        QStringLiteral("Name2"),
                                        QStringLiteral("Strasse"),
                                        QStringLiteral("Ort"),
                                        QStringLiteral("Nameknd"),
                                        QStringLiteral("Name2Knd"),
                                        QStringLiteral("Ortknd"),
                                        QStringLiteral("LetzteMessung"),
                                        QStringLiteral("NaechsteMessung"),
                                        QStringLiteral("Messart1bez")};
    return columns;
}

const QStringList& InstallationMeasurementColumns() {
    static const QStringList columns = {QStringLiteral("Messart"), QStringLiteral("Bezeichnung"),
                                        QStringLiteral("Zeit"), QStringLiteral("PrName"),
                                        QStringLiteral("Messnr")};
    return columns;
}

// The column name is matched without regard to case, and the result has the spelling of the
// `Kunden` field: "ortknd" gives "Ort". An empty result tells the caller to read the column from
// the installation itself.
QString OwnerColumnField(const QString& column) {
    static const std::pair<QStringView, QStringView> kOwner[] = {{u"Nameknd", u"Name1"},
                                                                 {u"Name2Knd", u"Name2"},
                                                                 {u"StrasseKnd", u"Strasse"},
                                                                 {u"Ortknd", u"Ort"}};
    for (const auto& [name, field] : kOwner) {
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return field.toString();
    }
    return {};
}

db::Query CustomerQuery(db::Connection& database, const QString& searchText,
                        const std::optional<db::Order>& order) {
    db::Query query(database, u"Kunden");
    query.OrderBy(order ? *order : db::Order::ByIndex(query.Def(), u"Kundennr"));
    // One condition covers five fields, so a hit in one of them is enough. The text goes in as
    // typed, without the trimming that InstallationQuery does, and an empty text is passed on as
    // well.
    query.Where(Condition::FoldedContains(
        {QStringLiteral("Name1"), QStringLiteral("Name2"), QStringLiteral("Strasse"),
         QStringLiteral("Kundennr"), QStringLiteral("Ort")},
        searchText));
    return query;
}

db::Query InstallationQuery(db::Connection& database,
                            const std::optional<InstallationFilter>& filter, const QDate& today,
                            const std::optional<db::Order>& order) {
    db::Query query(database, u"Anlagen");
    query.OrderBy(order ? *order : db::Order::ByIndex(query.Def(), u"Kundennr"));
    if (!filter)
        return query;
    // The pairs hold pointers into the caller's filter, not copies; they are used only within this
    // call, while the filter is still alive.
    const std::pair<QStringView, const QString*> texts[] = {
        {u"Name", &filter->name},
        {u"Strasse", &filter->street},
        {u"AnlagenArt", &filter->kind},
        {u"Messart1bez", &filter->measurementKind}};
    for (const auto& [field, text] : texts) {
        // Blanks alone count as no input, so such a field adds no condition. Each remaining text
        // gets its own condition, and a row has to meet them together.
        const QString trimmed = TrimBlanks(*text);
        if (!trimmed.isEmpty())
            query.Where(Condition::FoldedContains({field.toString()}, trimmed));
    }
    const std::int64_t days = ParseIntLenient(filter->days);
    if (days > 0) {
        // today + d - next lies in 0..1000 days.
        const QDate latest = today.addDays(days);
        // The lower bound is counted from the latest date, not from today: with 30 days the range
        // runs from 970 days ago to 30 days ahead. A larger number of days therefore moves both
        // ends forward, and the width stays 1000 days.
        query.Where(Condition::Between(QStringLiteral("NaechsteMessung"),
                                       Value::FromDate(latest.addDays(-1000)),
                                       Value::FromDate(latest)));
    }
    return query;
}

db::Query CustomerInstallationsQuery(db::Connection& database, std::int64_t kid,
                                     const std::optional<db::Order>& order) {
    // The condition on KID selects the rows and the order merely sorts them, so a different
    // `order` still lists this customer's installations only.
    db::Query query(database, u"Anlagen");
    query.OrderBy(order ? *order : db::Order::ByIndex(query.Def(), u"ID"));
    query.Where(Condition::Equal(QStringLiteral("KID"), Value(kid)));
    return query;
}

db::Query InstallationMeasurementsQuery(db::Connection& database, std::int64_t aid,
                                        const std::optional<db::Order>& order) {
    // The index is called "ID" as in `Anlagen`, but in `messung` it starts with AID, so the
    // default order fits the condition below.
    db::Query query(database, u"messung");
    query.OrderBy(order ? *order : db::Order::ByIndex(query.Def(), u"ID"));
    query.Where(Condition::Equal(QStringLiteral("AID"), Value(aid)));
    return query;
}

}  // namespace quarin::views
