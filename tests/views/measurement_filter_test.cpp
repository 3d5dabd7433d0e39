/*
 * Checks which measurements each filter selects, and in what order, by running the real query on
 * nine rows. SetUp places the rows on the edges of the kind groups, days, assignments and
 * transfers, so a bound that is off by one changes a result. Mids turns a filter into the list of
 * MIDs to compare. The parsing of typed kinds and the transfer and group ranges are tested without
 * a database at the end.
 */
#include <gtest/gtest.h>

#include "db/counters.h"
#include "views/measurement_filter.h"
#include "views_fixture.h"

namespace quarin::views {
namespace {

class MeasurementFilterTest : public test::ViewsFixture {
protected:
    void SetUp() override {
        // MID, kind, time, AID, TID
        AddMeasurement(1, 2, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), 5,
                       QStringLiteral("00041/0001"));
        // MIDs 2, 3 and 4 lie at 23:59, 00:00 and 00:01 around the end of 15.03., so a range
        // ending that day must keep 2 and 3 and drop 4.
        AddMeasurement(2, 202, QDateTime(QDate(2024, 3, 15), QTime(23, 59)), std::nullopt,
                       QStringLiteral("00042/0001"));
        // AID 0 here, none in MID 2 and -1 in MID 5 are the three forms that count as unassigned.
        AddMeasurement(3, 210, QDateTime(QDate(2024, 3, 16), QTime(0, 0)), 0,
                       QStringLiteral("00042/0002"));
        AddMeasurement(4, 213, QDateTime(QDate(2024, 3, 16), QTime(0, 1)), 7,
                       QStringLiteral("00042/0003"));
        // 00420/ shares its first four digits with 00042/, so a match on too short a prefix would
        // wrongly include it.
        AddMeasurement(5, 214, QDateTime(QDate(2024, 3, 14), QTime(12, 0)), -1,
                       QStringLiteral("00420/0001"));
        // This TID equals the lower bound of transfer 42 exactly, so it shows that the bound
        // itself is included.
        AddMeasurement(6, 215, QDateTime(QDate(2023, 12, 31), QTime(12, 0)), 3,
                       QStringLiteral("00042/"));
        AddMeasurement(7, 402, QDateTime(QDate(2024, 3, 15), QTime(0, 0)), 9,
                       QStringLiteral("00004/0001"));
        // Kinds 100 and 101 sit on either side of the border between groups 2 and 3.
        AddMeasurement(8, 100, QDateTime(QDate(2024, 1, 1), QTime(8, 0)), 9);
        AddMeasurement(9, 101, QDateTime(QDate(2024, 1, 1), QTime(8, 0)), 9);
    }
    // Keeps the rows in query order, so comparing the result checks the sorting as well as the
    // selection. The default transfer 42 matches the 00042/ rows of SetUp.
    std::vector<std::int64_t> Mids(const MeasurementFilter& filter, std::int64_t transfer = 42) {
        const db::Query query = MeasurementQuery(*db_, filter, transfer);
        std::vector<std::int64_t> mids;
        for (const db::Record& row : query.Rows(query.RowIds()))
            mids.push_back(row.Int(u"MID"));
        return mids;
    }
    // The parse result is dereferenced unchecked, so the text must be a valid kind or range.
    static records::KindFilterEntry Kind(const char* text) {
        return *KindEntryFromText(QString::fromLatin1(text));
    }
};

TEST_F(MeasurementFilterTest, FiltersSelectTheirMeasurements) {
    struct Case {
        const char* what;
        MeasurementFilter filter;
        std::vector<std::int64_t> mids;
    };
    MeasurementFilter all;
    MeasurementFilter rq110;
    rq110.group = 2;
    MeasurementFilter td;
    td.group = 3;
    MeasurementFilter tb;
    tb.group = 4;
    MeasurementFilter hw8;
    hw8.group = 6;
    MeasurementFilter last;
    last.group = kGroupLastTransfer;
    MeasurementFilter range;
    range.kind = Kind("202-213");
    MeasurementFilter single;
    single.kind = Kind("213");
    MeasurementFilter assigned;
    assigned.assignedOnly = true;
    MeasurementFilter unassigned;
    unassigned.unassignedOnly = true;
    MeasurementFilter day;
    day.from = QDate(2024, 3, 15);
    day.to = QDate(2024, 3, 15);
    // Combined with group 4 because the time order of those rows, 6, 5, 2, 3, 4, differs from
    // their MID order.
    MeasurementFilter byTime;
    byTime.byTime = true;
    byTime.group = 4;

    const std::vector<Case> cases = {
        {"Alle", all, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"RQ110 is 1..100", rq110, {1, 8}},
        {"TD4/TD6 is 101..200", td, {9}},
        {"TB2000 is 201..300", tb, {2, 3, 4, 5, 6}},
        {"HW8000 is 401..500", hw8, {7}},
        // Ordered by TID, then MID; 00420/ and 00004/ are other transfers.
        {"Letzte Übertragung with TID counter 42", last, {6, 2, 3, 4}},
        {"range 202-213 passes 215 but not 214", range, {2, 3, 4, 6}},
        {"a single kind is that kind only", single, {4}},
        {"assigned: AID above 0", assigned, {1, 4, 6, 7, 8, 9}},
        {"unassigned: AID NULL, 0 or less", unassigned, {2, 3, 5}},
        {"Von = Bis = 15.03.: the whole day and the next midnight", day, {1, 2, 3, 7}},
        {"order Time", byTime, {6, 5, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mids(c.filter), c.mids) << c.what;
}

// The conditions narrow each other: group 4 leaves MIDs 2 to 6, the kind range drops 5 (kind 214),
// and unassigned drops 4 and 6 (AID 7 and 3). MIDs 2 and 3 remain, both within 2024.
TEST_F(MeasurementFilterTest, FiltersCombine) {
    MeasurementFilter filter;
    filter.group = 4;
    filter.kind = Kind("202-213");
    filter.unassignedOnly = true;
    filter.from = QDate(2024, 1, 1);
    filter.to = QDate(2024, 12, 31);
    EXPECT_EQ(Mids(filter), (std::vector<std::int64_t>{2, 3}));
}

TEST(KindEntryTest, TypedKindsAndTransferRanges) {
    // 202 to 213 are 12 codes; 215 is the thirteenth.
    EXPECT_EQ(KindCodes(*KindEntryFromText(QStringLiteral("202-213"))).size(), 13u);
    // The extra code belongs to 202-213 alone: 502-513 ends at 513.
    EXPECT_EQ(KindCodes(*KindEntryFromText(QStringLiteral("502-513"))).back(), 513);
    EXPECT_EQ(KindCodes(*KindEntryFromText(QStringLiteral("15"))), std::vector<int>{15});
    // Text that is no number, a range with its ends reversed and kind 0 all give no entry.
    EXPECT_FALSE(KindEntryFromText(QStringLiteral("abc")));
    EXPECT_FALSE(KindEntryFromText(QStringLiteral("213-202")));
    EXPECT_FALSE(KindEntryFromText(QStringLiteral("0")));
    // The number is padded to five digits, and the two texts enclose the TIDs of one transfer:
    // 00042/0001 sorts between them, 00420/0001 after them.
    const auto [first, lastTid] = TransferRange(42);
    EXPECT_EQ(first, QStringLiteral("00042/"));
    EXPECT_EQ(lastTid, QStringLiteral("00042/9999"));
    EXPECT_EQ(GroupTexts().size(), 9);
    // Group 1 has no range of kinds, so callers must check the result before using it.
    EXPECT_FALSE(GroupKindRange(1));
    EXPECT_EQ(GroupKindRange(8)->from, 601);
    EXPECT_EQ(GroupKindRange(8)->to, 700);
}

}  // namespace
}  // namespace quarin::views
