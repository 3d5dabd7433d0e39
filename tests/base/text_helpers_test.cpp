/*
 * Checks small text helpers: lenient number reading, padding to a width, blank trimming, cutting
 * out columns and splitting lines. The two number readers run from tables and answer 0 where they
 * find nothing usable, so a caller cannot tell that from a real zero. Columns that lie outside the
 * text give a shortened or empty result.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/text_helpers.h"

using namespace quarin;

struct IntCase {
    const char* text;
    std::int64_t expected;
};

class ParseIntLenientTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntLenientTest, ReadsTheFirstNumberOrTheHexAfterADollar) {
    EXPECT_EQ(ParseIntLenient(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

// A dollar takes precedence over digits before it: "12$10" is hex 10, so 16. Everything after the
// dollar must be a hex digit; even the trailing blank in "$1F " gives 0. Sixteen Fs fill all 64
// bits and read as -1 in two's complement, while a decimal number beyond the range gives 0 and is
// not clamped. In "a-b5" the minus already starts the number, so the later 5 is not reached.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntLenientTest,
    ::testing::Values(IntCase{"", 0}, IntCase{"abc", 0}, IntCase{"42", 42}, IntCase{"  42  ", 42},
                      IntCase{"Nr. 17 von 20", 17}, IntCase{"-5", -5}, IntCase{"x-12y", -12},
                      IntCase{"-", 0}, IntCase{"a-b5", 0}, IntCase{"007", 7}, IntCase{"$1F", 31},
                      IntCase{"$ff", 255}, IntCase{"12$10", 16}, IntCase{"$", 0}, IntCase{"$G1", 0},
                      IntCase{"$1G", 0}, IntCase{"$1F ", 0}, IntCase{"7$A-", 0},
                      IntCase{"$7FFFFFFFFFFFFFFF", std::numeric_limits<std::int64_t>::max()},
                      IntCase{"$FFFFFFFFFFFFFFFF", -1},
                      IntCase{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                      IntCase{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
                      IntCase{"9223372036854775808", 0}, IntCase{"4294967296", 4294967296LL},
                      IntCase{"12.5", 12}));

struct FloatCase {
    const char* text;
    double expected;
};

class ParseFloatLenientTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ParseFloatLenientTest, ReadsTheFirstNumberWithCommaOrPointAsDecimal) {
    EXPECT_DOUBLE_EQ(ParseFloatLenient(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

// The first digit counts wherever it stands, so "O2: 4,1%" reads the 2 of the name and not 4.1. A
// second separator, as in "1.234,5", gives 0. Exponents are not read: "1e5" stops at 1.
INSTANTIATE_TEST_SUITE_P(Table, ParseFloatLenientTest,
                         ::testing::Values(FloatCase{"", 0}, FloatCase{"xyz", 0},
                                           FloatCase{"12,5", 12.5}, FloatCase{"12.5", 12.5},
                                           FloatCase{"  -3,25 mbar", -3.25},
                                           FloatCase{"O2: 4,1%", 2.0}, FloatCase{",5", 0.5},
                                           FloatCase{"5.", 5.0}, FloatCase{"-", 0},
                                           FloatCase{"1.234,5", 0}, FloatCase{"T=21.7C", 21.7},
                                           FloatCase{"1e5", 1}));

TEST(PaddingTest, ZeroAndBlankPadRightAlign) {
    EXPECT_EQ(ZeroPad(42, 5), QStringLiteral("00042"));
    EXPECT_EQ(ZeroPad(123456, 3), QStringLiteral("123456"));
    EXPECT_EQ(ZeroPad(7, 0), QStringLiteral("7"));
    // The sign counts towards the width: the minus and three digits make four characters.
    EXPECT_EQ(ZeroPad(-5, 4), QStringLiteral("-005"));
    EXPECT_EQ(BlankPad(42, 6), QStringLiteral("    42"));
    EXPECT_EQ(BlankPad(42, 0), QStringLiteral("42"));
    EXPECT_EQ(BlankPad(-42, 5), QStringLiteral("  -42"));
    // The smallest 64-bit value has no positive counterpart, so a plain negation would overflow
    // here.
    EXPECT_EQ(ZeroPad(std::numeric_limits<std::int64_t>::min(), 1),
              QStringLiteral("-9223372036854775808"));
}

TEST(PaddingTest, PadRightPadsOrCuts) {
    EXPECT_EQ(PadRight(u"ab", 5), QStringLiteral("ab   "));
    EXPECT_EQ(PadRight(u"abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(PadRight(u"abc", 0), QString());
}

TEST(BlankTest, OnlyTheBlankCharacterCounts) {
    EXPECT_EQ(TrimBlanks(u"  a b  "), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanks(u"\ta\t"), QStringLiteral("\ta\t"));
    EXPECT_EQ(TrimBlanks(u"    "), QString());
    EXPECT_FALSE(IsNotBlank(u""));
    EXPECT_FALSE(IsNotBlank(u"   "));
    EXPECT_TRUE(IsNotBlank(u" \t "));
    EXPECT_TRUE(IsNotBlank(u"  x"));
}

TEST(ColumnsTest, NeverFailsOnShortText) {
    // Positions count from 1, so column 3 is "C".
    EXPECT_EQ(Columns(u"ABCDEFG", 3, 2), QStringLiteral("CD"));
    EXPECT_EQ(Columns(u"ABCDEFG", 6, 10), QStringLiteral("FG"));
    EXPECT_EQ(Columns(u"ABC", 4, 1), QString());
    EXPECT_EQ(Columns(u"ABC", 0, 1), QString());
}

TEST(LinesTest, EveryLineEndEndsALineAndTheLastOneOpensNone) {
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\nb\nc\rd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\n\r\n")),
              (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(SplitTextLines(QString()), QStringList());
}
