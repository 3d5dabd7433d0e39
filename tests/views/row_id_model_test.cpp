/*
 * Tests the grid model that holds a query's row ids and reads the rows themselves in pages when a
 * cell is asked for. One test follows page reads, a change of query, and a row deleted outside the
 * model; the other checks how flags are shown. A model shows nothing until SetQuery is called, and
 * Refresh is needed before its row count follows a deletion.
 */
#include <gtest/gtest.h>

#include "db/transaction.h"
#include "views/measurement_filter.h"
#include "views/row_id_model.h"
#include "views_fixture.h"

namespace quarin::views {
namespace {

class RowIdModelTest : public test::ViewsFixture {};

TEST_F(RowIdModelTest, ReadsOnlyThePagesShownAndFollowsRefreshes) {
    {
        // One transaction covers all 1000 inserts, and it is committed and closed before the model
        // reads.
        db::Transaction unit(*db_);
        // Odd MIDs get kind 402 and even ones 202, so the kind filter further down keeps 500 rows,
        // starting with MIDs 2 and 4.
        for (int mid = 1; mid <= 1000; ++mid)
            AddMeasurement(mid, mid % 2 ? 402 : 202, QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        unit.Commit();
    }
    RowIdModel model({{QStringLiteral("MID"), QStringLiteral("Lfd.Nr.")},
                      {QStringLiteral("Zeit"), QStringLiteral("Zeit")}});
    MeasurementFilter filter;
    model.SetQuery(MeasurementQuery(*db_, filter, 0));
    EXPECT_EQ(model.rowCount(), 1000);
    // The row count comes from the ids alone, so no page has been read yet.
    EXPECT_EQ(model.PagesRead(), 0);
    EXPECT_EQ(model.data(model.index(999, 0)).toString(), QStringLiteral("1000"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("01.01.2024 08:00"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("2"));
    // Three cells cost two page reads: one for row 999, and one shared by rows 0 and 1.
    EXPECT_EQ(model.PagesRead(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Lfd.Nr."));

    filter.kind = *KindEntryFromText(QStringLiteral("202-213"));
    model.SetQuery(MeasurementQuery(*db_, filter, 0));
    EXPECT_EQ(model.rowCount(), 500);
    // RowOf undoes RowIdAt, and an id that is not in the list gives -1.
    EXPECT_EQ(model.RowOf(model.RowIdAt(499)), 499);
    EXPECT_EQ(model.RowOf(-5), -1);

    // Deletes MID 2 behind the model's back.
    db::Table(*db_, u"messung").Remove(model.RowIdAt(0));
    // Until Refresh the model may still show the cached "2" or an empty cell for the missing row;
    // both are accepted.
    EXPECT_TRUE(model.data(model.index(0, 0)).toString().isEmpty() ||
                model.data(model.index(0, 0)).toString() == QStringLiteral("2"));
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 499);
    // With MID 2 gone, MID 4 moves up to the first row.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("4"));
}

// A flag is a check box in every grid: ticked for true, not ticked for false
// or never set, and no "0"/"1" text beside it.
TEST_F(RowIdModelTest, FlagsShowAsCheckBoxes) {
    AddInstallation(0, 1, QStringLiteral("01"), QStringLiteral("Keller"));
    AddInstallation(0, 2, QStringLiteral("02"), QStringLiteral("Dach"));
    AddInstallation(0, 3, QStringLiteral("03"), QStringLiteral("Garage"));
    db::Table anlagen(*db_, u"Anlagen");
    // Covers the three states of a flag: true, false and null.
    for (const auto& [aid, mark] : {std::pair{1, db::Value(true)}, std::pair{2, db::Value(false)},
                                    std::pair{3, db::Value()}}) {
        db::Record row = *anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(aid)});
        // Forgets earlier assignments, so Mark is the only field marked as assigned when the row
        // is updated.
        row.ClearAssigned();
        row.Set(u"Mark", mark);
        anlagen.Update(row);
    }
    RowIdModel model(
        {{QStringLiteral("Mark"), QStringLiteral("Mark")}, {QStringLiteral("AID"), QString()}});
    db::Query query(*db_, u"Anlagen");
    // Ordering by AID puts AIDs 1, 2 and 3 in rows 0, 1 and 2, which the array of expected states
    // depends on.
    query.OrderBy(db::Order::ByIndex(query.Def(), u"AID"));
    model.SetQuery(query);
    const QVariant expected[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.data(model.index(row, 0), Qt::CheckStateRole), expected[row]) << row;
        EXPECT_FALSE(model.data(model.index(row, 0)).isValid()) << row;
    }
    // Other fields carry text only.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("1"));
    // Must be invalid rather than unchecked, because Qt views draw a check box for any valid check
    // state.
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
}

}  // namespace
}  // namespace quarin::views
