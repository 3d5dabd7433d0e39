#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/services.h"
#include "records/numbering_rules.h"

namespace quarin::db {
class Connection;
}

// The actions of the sync view on one instrument customer (a `Kundenin`
// row): new numbers for it, the customer or installation it lacks, the
// instrument's texts into the master data; and the deletes of the transfer
// table. Each action first evaluates the row and runs only when its status
// offers it, so a stale button cannot create a second customer. Each one
// that changes master data is one unit of work: after a failure customers,
// installations, measurement links and counters are as they were.
namespace quarin::views {

struct SyncContext {
    db::Connection& database;
    const Services& services;
    records::NumberingRules rules;
};

enum class SyncOutcome {
    Done,
    Cancelled,   // the user cancelled a question
    NotOffered,  // the row's status does not offer the action, or the row is gone
};

// The proposals of the two number questions.
QString ProposeCustomerNumber(db::Connection& database, const records::NumberingRules& rules);
// After the highest number the customer's installations have; nullopt when
// the customer has none (the first is given without asking).
std::optional<QString> ProposeInstallationNumber(db::Connection& database,
                                                 const records::NumberingRules& rules,
                                                 const QString& customerNr);

// "Neue Kundennr.": asks for a customer number not yet used (asking again
// after "@KUNDENNUMMERBEREITSVORHANDEN"), stores it normalised and gives a
// blank installation number the first one.
SyncOutcome GiveNewCustomerNumber(SyncContext& context, std::int64_t rowId);
// "Neue Anlagenr.": the first installation number when the customer is not
// in the master data or has no installation; otherwise asks for one the
// customer does not use yet (again after "@ANLAGENNUMMERBEREITSVORHANDEN").
SyncOutcome GiveNewInstallationNumber(SyncContext& context, std::int64_t rowId);
// "Kunde anlegen": a new customer from the instrument's customer fields.
SyncOutcome TakeCustomer(SyncContext& context, std::int64_t rowId);
// "Anlage anlegen": a new installation from the instrument's installation
// fields, and the instrument customer's measurements (`MessIn`) linked to
// it; a measurement no longer stored is skipped.
SyncOutcome TakeInstallation(SyncContext& context, std::int64_t rowId);
// "Daten übernehmen": every non-blank instrument text into the customer and
// the installation; a blank one never clears master data.
SyncOutcome TakeData(SyncContext& context, std::int64_t rowId);

// The grid's context menu, each after its question and only while
// `Kundenin` has rows; they delete transfer rows only. The number deleted.
int DeleteEqualRows(SyncContext& context);
// The marked rows (row ids), or the current one when none is marked.
int DeleteMarkedRows(SyncContext& context, const std::vector<std::int64_t>& rowIds);
int DeleteAllRows(SyncContext& context);

}  // namespace quarin::views
