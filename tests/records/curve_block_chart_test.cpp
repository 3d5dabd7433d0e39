/*
 * Checks that the text the decoders store and the reader of the diagram agree. GoldenCurve
 * rebuilds a stored curve block from the expected lines of a golden case, and ReadChartSamples has
 * to find the right count, interval, unit and end values in it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "reports/measurement_chart.h"

// The curve blocks the pressure decoders store are what the diagram window
// reads: the golden cases' blocks give their samples column by column, and
// the pressure monitor's event table gives none.
namespace quarin {
namespace {

// Takes only the curve lines and cuts the first six characters, the five of "curve" and the tab.
// Joining with CRLF gives the form in which the decoder test expects the stored text. Include
// lines are not followed.
QString GoldenCurve(const char* caseFile) {
    QFile file(QStringLiteral(QUARIN_TEST_DATA_DIR "/golden/") + QString::fromLatin1(caseFile));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << caseFile;
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("curve\t")))
            lines << line.mid(6);
    }
    return lines.join(QStringLiteral("\r\n"));
}

struct ChartCase {
    const char* goldenCase;
    int column;
    int count;
    double interval;
    const char* unit;
    double first;
    double last;
};

class CurveBlockChartTest : public testing::TestWithParam<ChartCase> {};

TEST_P(CurveBlockChartTest, DiagramReadsTheStoredSamples) {
    const ChartCase& c = GetParam();
    const reports::ChartSamples samples =
        reports::ReadChartSamples(GoldenCurve(c.goldenCase), c.column);
    ASSERT_TRUE(samples.sampled);
    EXPECT_EQ(samples.count, c.count);
    EXPECT_DOUBLE_EQ(samples.interval, c.interval);
    EXPECT_EQ(samples.unit, QString::fromUtf8(c.unit));
    // The size must be right before front and back are read, which an empty vector does not allow.
    ASSERT_EQ(samples.values.size(), static_cast<size_t>(c.count));
    EXPECT_DOUBLE_EQ(samples.values.front(), c.first);
    EXPECT_DOUBLE_EQ(samples.values.back(), c.last);
}

// The three entries for 119 read columns 1, 2 and 3 of one block, so a mixed-up column shows in
// the values.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CurveBlockChartTest,
    testing::Values(ChartCase{"201_v2_curve_over_three_blocks.case", 1, 50, 10, "mbar", 25, 24.51},
                    ChartCase{"202_v1_bar_one_block.case", 1, 3, 60, "bar", 1.52, 1.5},
                    ChartCase{"501_v2_three_decimals_sensor.case", 1, 2, 5, "bar", 1.5, 1.499},
                    ChartCase{"119_v3_no_temperature_sensor.case", 1, 15, 60, "mbar", 100, 98.6},
                    ChartCase{"119_v3_no_temperature_sensor.case", 2, 15, 60, "mbar", -20, -20},
                    ChartCase{"119_v3_no_temperature_sensor.case", 3, 15, 60, "mbar", 1013, 1013}));

TEST(CurveBlockEventsTest, PressureMonitorEventsAreNoSamples) {
    const QString block = GoldenCurve("122_v2_twelve_events_two_blocks.case");
    // Without this check a case file with no curve lines would pass too, for the wrong reason.
    ASSERT_FALSE(block.isEmpty());
    EXPECT_FALSE(reports::ReadChartSamples(block, 1).sampled);
}

}  // namespace
}  // namespace quarin
