/*
 * Draws a new id from a named counter and compares it with the highest value found in each table
 * field that uses such ids. A counter that lags behind is moved up first.
 */
#include "views/master_ids.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "db/counters.h"
#include "db/highest_value.h"

namespace quarin::views {
namespace {

// A database filled by another tool can hold ids beyond the counter.
std::int64_t NextFreeId(db::Connection& database, const QString& counter,
                        std::initializer_list<std::pair<QStringView, QStringView>> uses) {
    db::Counters counters(database);
    std::int64_t id = counters.NextId(counter);
    std::int64_t highest = 0;
    for (const auto& [table, field] : uses)
        highest = std::max(highest, db::HighestValue(database, table, field).value_or(0));
    // If the counter gives 5 and the highest id in use is 12, the counter is set to 12 and asked
    // again. Storing it keeps later calls from starting below 12 once more.
    if (id <= highest) {
        counters.SetId(counter, static_cast<int>(highest));
        id = counters.NextId(counter);
    }
    return id;
}

}  // namespace

std::int64_t NextCustomerId(db::Connection& database) {
    return NextFreeId(database, QStringLiteral("KID"), {{u"Kunden", u"KID"}, {u"Anlagen", u"KID"}});
}

std::int64_t NextInstallationId(db::Connection& database) {
    return NextFreeId(database, QStringLiteral("AID"),
                      {{u"Anlagen", u"AID"}, {u"messung", u"AID"}});
}

}  // namespace quarin::views
