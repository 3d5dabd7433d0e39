#include <gtest/gtest.h>

#include "records/heating_check_table.h"
#include "views/heating_check_form.h"
#include "views_fixture.h"

// The "Heizungscheck" page saves what the technician chose: the choices
// clamped to their lists, the points and sums worked out again, and nothing
// else of the row touched.
namespace quarin::views {
namespace {

using records::HeatingCheckRow;
using records::HeatingCheckScore;

class HeatingCheckFormTest : public test::ViewsFixture {};

TEST_F(HeatingCheckFormTest, SavingScoresTheEnteredResultsAndKeepsTheRest) {
    AddMeasurement(1, 15, QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    HeatingCheckRow stored;
    stored.datum = QDate(2026, 3, 14);
    stored.empfehlung = QStringLiteral("Pumpe tauschen");
    stored.score.psumme = 99;  // stale: worked out again on saving
    records::WriteHeatingCheckRow(*db_, 1, stored);

    HeatingCheckScore entered;
    entered.resqa = 10.0;           // (10 - 1) / 9 x 12 = 12
    entered.resof = 2.5;            // (2,5 - 1) / 3 x 8 = 4
    entered.resvl = 4.5;            // (4,5 - 1) / 3,5 x 5 = 5
    entered.resbrennwert = 1;       // 5
    entered.reskessldim = 1;        // 5
    entered.reskesselregelung = 1;  // 10, plus 2 limited to 10
    entered.zregelung = true;
    entered.resphdrab = 1;      // 7
    entered.respumpe = 1;       // 10
    entered.resrohrdaemm = 7;   // beyond the list: stored as 3, 0 points
    entered.resheizventil = 2;  // 10
    entered.resfussb = 2;       // 3
    ASSERT_TRUE(SaveHeatingCheck(*db_, 1, entered));

    const std::optional<HeatingCheckRow> row = records::LoadHeatingCheckRow(*db_, 1);
    ASSERT_TRUE(row);
    const HeatingCheckScore& s = row->score;
    EXPECT_EQ(s.resrohrdaemm, 3);
    EXPECT_EQ(s.pqa, 12);
    EXPECT_EQ(s.pof, 4);
    EXPECT_EQ(s.pvl, 5);
    EXPECT_EQ(s.pkesselregelung, 10);
    EXPECT_EQ(s.prohrdaemm, 0);
    EXPECT_EQ(s.pheizventil, 10);
    EXPECT_EQ(s.pfussb, 3);
    EXPECT_EQ(s.psumme1, 41);
    EXPECT_EQ(s.psumme2, 17);
    EXPECT_EQ(s.psumme3, 13);
    EXPECT_EQ(s.psumme, 71);
    EXPECT_TRUE(s.zregelung);
    EXPECT_FALSE(s.zheizventil);
    // The page reads back what was stored; date and recommendation stay.
    EXPECT_EQ(LoadHeatingCheck(*db_, 1), s);
    EXPECT_EQ(entered, s);
    EXPECT_EQ(row->datum, QDate(2026, 3, 14));
    EXPECT_EQ(row->empfehlung, QStringLiteral("Pumpe tauschen"));
}

}  // namespace
}  // namespace quarin::views
