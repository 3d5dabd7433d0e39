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
        db::Transaction unit(*db_);
        for (int mid = 1; mid <= 1000; ++mid)
            AddMeasurement(mid, mid % 2 ? 402 : 202, QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        unit.Commit();
    }
    RowIdModel model({{QStringLiteral("MID"), QStringLiteral("Lfd.Nr.")},
                      {QStringLiteral("Zeit"), QStringLiteral("Zeit")}});
    MeasurementFilter filter;
    model.SetQuery(MeasurementQuery(*db_, filter, 0));
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.PagesRead(), 0);
    EXPECT_EQ(model.data(model.index(999, 0)).toString(), QStringLiteral("1000"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("01.01.2024 08:00"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("2"));
    EXPECT_EQ(model.PagesRead(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Lfd.Nr."));

    filter.kind = *KindEntryFromText(QStringLiteral("202-213"));
    model.SetQuery(MeasurementQuery(*db_, filter, 0));
    EXPECT_EQ(model.rowCount(), 500);
    EXPECT_EQ(model.RowOf(model.RowIdAt(499)), 499);
    EXPECT_EQ(model.RowOf(-5), -1);

    db::Table(*db_, u"messung").Remove(model.RowIdAt(0));
    EXPECT_TRUE(model.data(model.index(0, 0)).toString().isEmpty() ||
                model.data(model.index(0, 0)).toString() == QStringLiteral("2"));
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 499);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("4"));
}

}  // namespace
}  // namespace quarin::views
