/*
 * Checks number formatting against a table: a decimal comma, ties rounded away from zero and a
 * fixed count of decimals, plus one variant with a decimal point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/fixed_point.h"

using namespace quarin;

struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, DecimalCommaHalfAwayFromZero) {
    EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals),
              QString::fromLatin1(GetParam().expected));
}

// The double nearest to 2.675 lies slightly below it, so rounding the exact binary number would
// give 2,67 and not 2,68. A negative value that rounds to zero loses its sign, as with -0.04, and
// NAN becomes dashes.
INSTANTIATE_TEST_SUITE_P(Table, FormatFixedTest,
                         ::testing::Values(FixedCase{12.345, 1, "12,3"},
                                           FixedCase{0.125, 2, "0,13"}, FixedCase{2.675, 2, "2,68"},
                                           FixedCase{-0.125, 2, "-0,13"},
                                           FixedCase{-0.04, 1, "0,0"}, FixedCase{9.96, 1, "10,0"},
                                           FixedCase{99.5, 0, "100"}, FixedCase{4, 0, "4"},
                                           FixedCase{4, 2, "4,00"}, FixedCase{0.0001, 3, "0,000"},
                                           FixedCase{1234567.891, 2, "1234567,89"},
                                           FixedCase{1e-7, 1, "0,0"}, FixedCase{-17.5, 0, "-18"},
                                           FixedCase{NAN, 1, "---"}));

TEST(FormatFixedPointTest, UsesPoint) {
    EXPECT_EQ(FormatFixedPoint(3.14159, 3), QStringLiteral("3.142"));
}
