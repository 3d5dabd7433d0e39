/*
 * Tests how a curve becomes its stored text and how further samples are fetched from the
 * instrument in data blocks. Samples added to a CurveBlock come out of Text as a header, two
 * column lines and one line per sample. FetchCurveSamples requests blocks by number from a fixture
 * source, cuts them into samples, passes each through a reader and appends the result to the same
 * curve. The source records its requests, so the tests also see which blocks were not asked for.
 */
#include <gtest/gtest.h>

#include "base/text_helpers.h"
#include "fixture_block_source.h"
#include "records/curve_block.h"

namespace quarin::records {
namespace {

// 24 samples of 5 characters per block: the sample value is its number.
QByteArray NumberedBlock(int firstSample, int samples) {
    QByteArray block;
    for (int i = 0; i < samples; ++i)
        block += BlankPad(firstSample + i, 5).toLatin1();
    return block;
}

CurveBlock PressureCurve() {
    return CurveBlock(QStringLiteral("Intervall"), QStringLiteral("1,00"), 1,
                      QStringLiteral("mbar"), {{QStringLiteral("P"), QStringLiteral("mbar"), 1}});
}

// Reads the five characters from position 1 as a whole number of tenths, so sample 49 becomes 4.9.
SampleReader TenthsReader() {
    return
        [](const RecordText& sample) { return std::vector<double>{sample.Decimal(1, 5) / 10.0}; };
}

TEST(CurveBlockTest, HeaderColumnsAndSampleLinesHaveTheirFixedLayout) {
    CurveBlock curve = PressureCurve();
    // Each column is ten characters wide and right-aligned, with a decimal comma. At one decimal
    // 12.35 is written as 12,4.
    curve.AddSample({12.35});
    curve.AddSample({-0.5});
    EXPECT_EQ(curve.Text(), QStringLiteral("Values    : 2\r\n"
                                           "Intervall : 1,00\r\n"
                                           "Decimal   : 1\r\n"
                                           "Units     : mbar\r\n"
                                           "         P\r\n"
                                           "      mbar\r\n"
                                           "      12,4\r\n"
                                           "      -0,5"));
}

TEST(CurveBlockTest, SeveralColumnsSitSideBySide) {
    CurveBlock curve(QStringLiteral("Intervall"), QStringLiteral("60"), 2, QStringLiteral("mbar"),
                     {{QStringLiteral("P"), QStringLiteral("mbar"), 2},
                      {QStringLiteral("T"), QStringLiteral("°C"), 1},
                      {QStringLiteral("Pa"), QStringLiteral("hPa"), 0}});
    // Each column rounds by its own number of decimals: 12,35 with two, 21,0 with one and 1013
    // with none.
    curve.AddSample({12.35, 21.04, 1013.2});
    const QStringList lines = curve.Text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], QStringLiteral("         P         T        Pa"));
    EXPECT_EQ(lines[5], QStringLiteral("      mbar        °C       hPa"));
    EXPECT_EQ(lines[6], QStringLiteral("     12,35      21,0      1013"));
}

TEST(CurveBlockTest, RightAlignKeepsTheFirstCharactersOfALongText) {
    // A text longer than the column loses its end, so the width holds and later columns stay in
    // place.
    EXPECT_EQ(CurveBlock::RightAlign(QStringLiteral("123456789"), 4), QStringLiteral("1234"));
    EXPECT_EQ(CurveBlock::RightAlign(QStringLiteral("12"), 4), QStringLiteral("  12"));
}

TEST(CurveFetchTest, FiftySamplesWithTheFirstInTheRecordNeedThreeBlocks) {
    test::FixtureBlockSource source;
    source.Set(QStringLiteral("R305") + ZeroPad(7, 5), NumberedBlock(1, 24));
    source.Set(QStringLiteral("R305") + ZeroPad(8, 5), NumberedBlock(25, 24));
    source.Set(QStringLiteral("R305") + ZeroPad(9, 5), NumberedBlock(49, 24));
    source.Set(QStringLiteral("R305") + ZeroPad(10, 5), NumberedBlock(73, 24));
    CurveBlock curve = PressureCurve();
    // This sample counts towards the 50, so 49 remain to be fetched: 24 + 24 + 1. The third block
    // completes the curve, and block 10 is not requested although the plan allows four blocks and
    // the source has it.
    curve.AddSample({0.0});
    const CurvePlan plan{7, 4, 50, 24, 5, BlockNumberPadding::Zeros};
    ASSERT_TRUE(FetchCurveSamples(source, plan, TenthsReader(), curve));
    EXPECT_EQ(source.Requests(), QStringList({"R30500007", "R30500008", "R30500009"}));
    const QStringList lines = curve.Text().split(QStringLiteral("\r\n"));
    // Six lines come before the samples: four of header, then the column names and the units.
    ASSERT_EQ(lines.size(), 6 + 50);
    EXPECT_EQ(lines[0], QStringLiteral("Values    : 50"));
    // The 50th sample is the first of the third block (value 49, 4,9 mbar);
    // the 23 after it are dropped.
    EXPECT_EQ(lines.last(), QStringLiteral("       4,9"));
    EXPECT_EQ(lines[6 + 1], QStringLiteral("       0,1"));
}

TEST(CurveFetchTest, AShortBlockEndsTheCurveWithoutZeroPadding) {
    test::FixtureBlockSource source;
    // Three whole samples (11, 12, 13) are followed by three stray characters, too few for a
    // five-character sample. The remainder is dropped, and the curve ends with 3 samples instead
    // of the 10 planned.
    source.Set(QStringLiteral("R305    3"), NumberedBlock(11, 3) + "  1");
    CurveBlock curve = PressureCurve();
    const CurvePlan plan{3, 1, 10, 24, 5, BlockNumberPadding::Blanks};
    ASSERT_TRUE(FetchCurveSamples(source, plan, TenthsReader(), curve));
    const QStringList lines = curve.Text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Values    : 3"));
    ASSERT_EQ(lines.size(), 6 + 3);
    EXPECT_EQ(lines.last(), QStringLiteral("       1,3"));
}

TEST(CurveFetchTest, ALinkFailureStopsAndIsReported) {
    test::FixtureBlockSource source;
    // Only the first block exists. The request for block 1 fails, and block 2 must not be
    // requested after that.
    source.Set(QStringLiteral("R30500000"), NumberedBlock(1, 24));
    CurveBlock curve = PressureCurve();
    const CurvePlan plan{0, 3, 60, 24, 5, BlockNumberPadding::Zeros};
    EXPECT_FALSE(FetchCurveSamples(source, plan, TenthsReader(), curve));
    EXPECT_EQ(source.Requests(), QStringList({"R30500000", "R30500001"}));
}

TEST(BlockFetchTest, NoBlockBelowZeroIsRequested) {
    test::FixtureBlockSource source;
    // A negative number has a status of its own, distinct from a failed request, and sends
    // nothing.
    const FetchedBlock block = FetchBlock(source, -1, BlockNumberPadding::Blanks);
    EXPECT_EQ(block.status, BlockStatus::NotRequested);
    EXPECT_TRUE(source.Requests().isEmpty());
    // The number fills five places after R305, with blanks or zeros: 7 gives four blanks and a 7,
    // 12 gives 00012.
    EXPECT_EQ(BlockCommand(7, BlockNumberPadding::Blanks), QStringLiteral("R305    7"));
    EXPECT_EQ(BlockCommand(12, BlockNumberPadding::Zeros), QStringLiteral("R30500012"));
}

}  // namespace
}  // namespace quarin::records
