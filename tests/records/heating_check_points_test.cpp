/*
 * Checks the scoring of a heating check, from measured results and choice indexes to points, three
 * group sums and a total. ComputeHeatingCheckPoints works in place, so a test fills a
 * HeatingCheckScore, calls it and reads the points out of the same struct. RoundHalfEven, the
 * rounding behind the fractional cases, is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include "records/heating_check_points.h"

namespace quarin::records {
namespace {

// Sets just the three measured results; the choice fields and the flags keep their defaults until
// a test fills them in. A result of 1.0 is worth no points, so tests pass it to keep a measurement
// out of the sums.
HeatingCheckScore Results(double qa, double of, double vl) {
    HeatingCheckScore s;
    s.resqa = qa;
    s.resof = of;
    s.resvl = vl;
    return s;
}

TEST(HeatingCheckPointsTest, MeasuredResultsScaleRoundAndClamp) {
    struct Case {
        double qa, of, vl;
        int pqa, pof, pvl;
    };
    // (7-1)/9*12 = 8; 14,5 % would give 18 and stops at 15; 0,5 % below 1 stops at 0.
    // (1,9375-1)/3*8 = 2,5 rounds to the even 2; (2,3125-1)/3*8 = 3,5 rounds to 4;
    // (2,75-1)/3,5*5 = 2,5 rounds to 2.
    const Case cases[] = {
        {7.0, 1.0, 1.0, 8, 0, 0},    {14.5, 1.0, 1.0, 15, 0, 0},  {0.5, 0.2, 0.0, 0, 0, 0},
        {1.0, 1.9375, 1.0, 0, 2, 0}, {1.0, 2.3125, 1.0, 0, 4, 0}, {1.0, 9.0, 4.5, 0, 8, 5},
        {1.0, 1.0, 2.75, 0, 0, 2},
    };
    for (const Case& c : cases) {
        HeatingCheckScore s = Results(c.qa, c.of, c.vl);
        ComputeHeatingCheckPoints(s);
        EXPECT_EQ(s.pqa, c.pqa) << c.qa;
        EXPECT_EQ(s.pof, c.pof) << c.of;
        EXPECT_EQ(s.pvl, c.pvl) << c.vl;
    }
}

TEST(HeatingCheckPointsTest, AdditionalPointsAreCappedAtTheCriterionMaximum) {
    HeatingCheckScore s = Results(1.0, 1.0, 1.0);
    s.reskesselregelung = 1;  // 10 points, +2 → 12, capped at 10
    s.zregelung = true;
    s.resheizventil = 1;  // 15 points, +2 → 17, capped at 15
    s.zheizventil = true;
    s.resfussb = 1;  // 15 points; heat transfer as a whole is capped at 15
    ComputeHeatingCheckPoints(s);
    EXPECT_EQ(s.pkesselregelung, 10);
    EXPECT_EQ(s.pheizventil, 15);
    EXPECT_EQ(s.pfussb, 15);
    EXPECT_EQ(s.psumme3, 15);

    // The struct is scored a second time with zregelung still set: 5 + 2 = 7. The 10 points left
    // from the first call must not leak in, so the points have to be computed afresh.
    s.reskesselregelung = 3;  // 5 points +2
    ComputeHeatingCheckPoints(s);
    EXPECT_EQ(s.pkesselregelung, 7);
}

TEST(HeatingCheckPointsTest, GroupSumsOfAMixedCheck) {
    HeatingCheckScore s = Results(7.0, 2.5, 4.5);  // 8, 4, 5
    s.resbrennwert = 1;                            // 5
    s.reskessldim = 0;                             // 0
    s.reskesselregelung = 2;                       // 7
    s.resphdrab = 2;                               // 3
    s.respumpe = 3;                                // 5
    s.resrohrdaemm = 2;                            // 10
    s.resheizventil = 3;                           // 6
    s.resfussb = 2;                                // 3
    ComputeHeatingCheckPoints(s);
    // Group 1 is 8 + 4 + 5 + 5 + 0 + 7 = 29, group 2 is 3 + 5 + 10 = 18, group 3 is 6 + 3 = 9,
    // which makes 56.
    EXPECT_EQ(s.psumme1, 29);
    EXPECT_EQ(s.psumme2, 18);
    EXPECT_EQ(s.psumme3, 9);
    EXPECT_EQ(s.psumme, 56);
}

TEST(HeatingCheckPointsTest, ChoiceIndexesOutsideTheirListAreClampedAndStoredBack) {
    HeatingCheckScore s = Results(1.0, 1.0, 1.0);
    s.resbrennwert = 7;
    s.reskessldim = -4;
    s.reskesselregelung = 99;
    s.resphdrab = 4;
    s.respumpe = 5;
    s.resrohrdaemm = 1000;
    s.resheizventil = -1;
    s.resfussb = 4;
    ComputeHeatingCheckPoints(s);
    // Indexes that are too high come back as the last one of their list, negative ones as 0. These
    // end positions score nothing here, which is why the sum is 0.
    EXPECT_EQ(s.resbrennwert, 2);
    EXPECT_EQ(s.reskessldim, 0);
    EXPECT_EQ(s.reskesselregelung, 5);
    EXPECT_EQ(s.resphdrab, 3);
    EXPECT_EQ(s.respumpe, 4);
    EXPECT_EQ(s.resrohrdaemm, 3);
    EXPECT_EQ(s.resheizventil, 0);
    EXPECT_EQ(s.resfussb, 3);
    EXPECT_EQ(s.psumme, 0);
}

TEST(HeatingCheckPointsTest, TheBestCheckScoresExactlyOneHundred) {
    HeatingCheckScore s = Results(20.0, 20.0, 20.0);  // 15 + 8 + 5
    s.resbrennwert = 1;
    s.reskessldim = 1;
    s.reskesselregelung = 1;
    s.resphdrab = 1;
    s.respumpe = 1;
    s.resrohrdaemm = 1;
    s.resheizventil = 1;
    s.resfussb = 1;
    ComputeHeatingCheckPoints(s);
    // The measurements hit their caps and give 28, the boiler choices add 20. The third group
    // would reach 30 without its cap of 15.
    EXPECT_EQ(s.psumme1, 48);
    EXPECT_EQ(s.psumme2, 37);
    EXPECT_EQ(s.psumme3, 15);
    EXPECT_EQ(s.psumme, 100);
}

TEST(HeatingCheckPointsTest, RoundsHalvesToTheEvenNeighbour) {
    // Ties go to the even side for negative values too, so -1,5 gives -2. The last two values lie
    // just beside a tie and round normally.
    const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},    {7.5, 8},
                                            {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    }
}

}  // namespace
}  // namespace quarin::records
