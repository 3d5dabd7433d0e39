#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "db/query.h"

namespace quarin::db {
class Connection;
}

// The three grids of the customer view and their filters, as queries.
namespace quarin::views {

// The customer table's columns (fields of `Kunden`), in order.
const QStringList& CustomerColumns();
// The customer's installations on the inner page (fields of `Anlagen`).
const QStringList& CustomerInstallationColumns();
// The installations table: fields of `Anlagen` and the owner's columns
// (OwnerColumnField names them), in order.
const QStringList& InstallationColumns();
// The measurements of an installation (fields of `messung`).
const QStringList& InstallationMeasurementColumns();

// The owner columns of the installations table ("Nameknd", "Name2Knd",
// "StrasseKnd", "Ortknd"): the `Kunden` field each shows; empty for any
// other column.
QString OwnerColumnField(const QString& column);

// "Suchbegriff": a customer passes when the text occurs, without regard to
// case, in `Name1`, `Name2`, `Strasse`, `Kundennr` or `Ort`. An empty text
// (or the filter off) lists every customer. Ordered by `Kundennr` unless
// `order` names another.
db::Query CustomerQuery(db::Connection& database, const QString& searchText,
                        const std::optional<db::Order>& order = std::nullopt);

// The filter panel of the installations table.
struct InstallationFilter {
    QString name, street, kind, measurementKind;
    QString days;  // read leniently; 0 or less: no due-date condition
};

// Every installation ordered "Kundennr;Anlagennr" (or by `order`), through
// the filter when one is given: each non-empty text (trimmed) occurs in
// `Name`, `Strasse`, `AnlagenArt`, `Messart1bez` without regard to case; with
// d days above 0, `NaechsteMessung` lies from d days ahead back to 1000 days
// before that (due within d days, or overdue).
db::Query InstallationQuery(db::Connection& database,
                            const std::optional<InstallationFilter>& filter, const QDate& today,
                            const std::optional<db::Order>& order = std::nullopt);

// The installations of one customer, ordered "KID;AID" unless `order` names
// another.
db::Query CustomerInstallationsQuery(db::Connection& database, std::int64_t kid,
                                     const std::optional<db::Order>& order = std::nullopt);
// The measurements of one installation, ordered "AID;MID" unless `order`
// names another.
db::Query InstallationMeasurementsQuery(db::Connection& database, std::int64_t aid,
                                        const std::optional<db::Order>& order = std::nullopt);

}  // namespace quarin::views
