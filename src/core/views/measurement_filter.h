#pragma once

#include <QDate>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "db/query.h"
#include "records/kind_filter_list.h"

namespace quarin::db {
class Connection;
}

// The filters of the measurement list: family group, kind, date range and
// assignment, turned into one query on `messung`.
namespace quarin::views {

// The "Gruppe" entries by index.
enum MeasurementGroup {
    kGroupAll = 0,
    kGroupLastTransfer = 1,
    // 2..8: the families RQ110, TD4/TD6, TB2000, HW3000, HW8000, TC5200, HW3500.
    kGroupCount = 9,
};
// The design-time texts of the "Gruppe" list, in index order.
const QStringList& GroupTexts();
// The kind codes a family group stands for; nullopt for "Alle" and
// "Letzte Übertragung" (and any index outside the list).
struct KindRange {
    int from = 0, to = 0;
};
std::optional<KindRange> GroupKindRange(int group);

// The kind codes a kind entry passes (KindFilterEntry::Matches); empty for "Alle".
std::vector<int> KindCodes(const records::KindFilterEntry& entry);
// A kind entry from a typed choice: "402" or "202-213" (the CLI's --kind).
std::optional<records::KindFilterEntry> KindEntryFromText(const QString& text);

// The first and the last TID of one transfer: its number as five digits and "/".
std::pair<QString, QString> TransferRange(std::int64_t transfer);

struct MeasurementFilter {
    int group = kGroupAll;
    records::KindFilterEntry kind;  // from = 0: all kinds
    std::optional<QDate> from, to;  // "Von" and "Bis"; unset: open
    bool assignedOnly = false;      // "Zugeordnete Messungen"
    bool unassignedOnly = false;    // "Nicht zugeordnete Messungen"
    bool byTime = false;            // order "Time" (else "Nr.")
};

// The list's query. `lastTransfer` is the TID counter (for "Letzte
// Übertragung", which orders by transfer). "Bis" includes the whole day and
// the following midnight.
db::Query MeasurementQuery(db::Connection& database, const MeasurementFilter& filter,
                           std::int64_t lastTransfer);

}  // namespace quarin::views

namespace quarin::views {

// The TID counter as "Letzte Übertragung" reads it, without creating the
// counter (a read-only database stays untouched); 0 when there is none.
std::int64_t LastTransferNumber(db::Connection& database);

}  // namespace quarin::views
