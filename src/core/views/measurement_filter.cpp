/*
 * Translates the choices of the measurement list into one db::Query on messung. MeasurementQuery
 * first picks the sort order and the group's range, then adds a condition for each further filter
 * that is set; GroupKindRange, KindCodes and TransferRange supply the bounds. LastTransferNumber
 * reads the counter value that a caller can hand in as lastTransfer.
 */
#include "views/measurement_filter.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "db/table.h"
#include "db/value.h"

namespace quarin::views {

using db::Condition;
using db::Value;

const QStringList& GroupTexts() {
    static const QStringList texts = {
        QStringLiteral("Alle"),       QStringLiteral("Letzte Übertragung"),
        QStringLiteral("Nur RQ110"),  QStringLiteral("Nur TD4 / TD6"),
        QStringLiteral("Nur TB2000"), QStringLiteral("Nur HW3000"),
        QStringLiteral("Nur HW8000"), QStringLiteral("Nur TC5200"),
        QStringLiteral("Nur HW3500"),
    };
    return texts;
}

std::optional<KindRange> GroupKindRange(int group) {
    // Group 2 gives 1 to 100 and group 8 gives 601 to 700; 0 and 1 are not families and drop out
    // here, as does an index past the list.
    if (group < 2 || group >= kGroupCount)
        return std::nullopt;
    // Each family's codes are its offset (0, 100, ... 600) plus 1 to 100.
    const int offset = (group - 2) * 100;
    return KindRange{offset + 1, offset + 100};
}

std::vector<int> KindCodes(const records::KindFilterEntry& entry) {
    std::vector<int> codes;
    if (entry.AllKinds())
        return codes;
    // The codes the entry's own rule takes, so the list and the entry agree.
    for (int code = entry.from; code <= std::max({entry.from, entry.to, 215}); ++code) {
        // The loop runs on to 215 where entry.to is lower, so codes above the range that Matches
        // accepts are still found: an entry 202-213 is tested from 202 to 215.
        if (entry.Matches(code))
            codes.push_back(code);
    }
    return codes;
}

std::optional<records::KindFilterEntry> KindEntryFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype dash = trimmed.indexOf(u'-');
    bool okFrom = false;
    bool okTo = true;
    records::KindFilterEntry entry;
    entry.text = trimmed;
    // Without a dash the one number serves as both ends: "402" becomes 402 to 402, while "202-213"
    // becomes 202 to 213.
    entry.from = (dash < 0 ? trimmed : trimmed.left(dash)).toInt(&okFrom);
    entry.to = dash < 0 ? entry.from : trimmed.mid(dash + 1).toInt(&okTo);
    // A missing half fails toInt, so "5-" and "-5" are refused, as are a start below 1 and a
    // reversed range.
    if (!okFrom || !okTo || entry.from < 1 || entry.to < entry.from)
        return std::nullopt;
    return entry;
}

std::pair<QString, QString> TransferRange(std::int64_t transfer) {
    // Transfer 7 gives "00007/" to "00007/9999". The bounds are texts, so the padding and the
    // slash are what keep other transfers out of the range.
    const QString prefix = ZeroPad(transfer, 5) + u'/';
    return {prefix, prefix + QStringLiteral("9999")};
}

db::Query MeasurementQuery(db::Connection& database, const MeasurementFilter& filter,
                           std::int64_t lastTransfer) {
    db::Query query(database, u"messung");
    if (filter.group == kGroupLastTransfer) {
        query.OrderBy(db::Order::ByIndex(query.Def(), u"TID"));
        const auto [first, last] = TransferRange(lastTransfer);
        query.Where(Condition::Between(QStringLiteral("TID"), Value(first), Value(last)));
    } else {
        query.OrderBy(db::Order::ByIndex(query.Def(), filter.byTime ? u"DateTime" : u"MID"));
        if (const std::optional<KindRange> range = GroupKindRange(filter.group)) {
            query.Where(Condition::Between(QStringLiteral("Messart"), Value(range->from),
                                           Value(range->to)));
        }
    }
    // assignedOnly wins when both flags are set. A measurement counts as unassigned when its AID
    // is null as well as when it is 0 or less.
    if (filter.assignedOnly)
        query.Where(Condition::AtLeast(QStringLiteral("AID"), Value(1)));
    else if (filter.unassignedOnly)
        query.Where(Condition::NullOrAtMost(QStringLiteral("AID"), Value(0)));
    // This comes on top of the group's range on Messart, so a measurement has to pass both.
    if (!filter.kind.AllKinds()) {
        std::vector<Value> codes;
        for (int code : KindCodes(filter.kind))
            codes.emplace_back(code);
        query.Where(Condition::AnyOf(QStringLiteral("Messart"), std::move(codes)));
    }
    if (filter.from) {
        query.Where(Condition::AtLeast(QStringLiteral("Zeit"),
                                       Value::FromDateTime(QDateTime(*filter.from, QTime(0, 0)))));
    }
    if (filter.to) {
        // "Bis" is a day: every time on it passes, up to the next midnight.
        query.Where(
            Condition::AtMost(QStringLiteral("Zeit"),
                              Value::FromDateTime(QDateTime(filter.to->addDays(1), QTime(0, 0)))));
    }
    return query;
}

}  // namespace quarin::views

namespace quarin::views {

std::int64_t LastTransferNumber(db::Connection& database) {
    db::Table ids(database, u"Id");
    const std::optional<db::Record> row =
        ids.Find(ids.ByIndex(u"Name"), {db::Value(QStringLiteral("TID"))});
    return row ? row->Int(u"Wert") : 0;
}

}  // namespace quarin::views
