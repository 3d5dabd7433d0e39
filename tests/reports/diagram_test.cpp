#include <gtest/gtest.h>

#include "reports/diagram_scales.h"
#include "template_fixture.h"

namespace quarin::reports {
namespace {

using test::Row;

struct ScaleCase {
    double min, max;
    DiagramScale expected;
};

void ExpectScale(const DiagramScale& actual, const ScaleCase& c) {
    EXPECT_NEAR(actual.bottom, c.expected.bottom, 1e-9) << c.min << ".." << c.max;
    EXPECT_NEAR(actual.top, c.expected.top, 1e-9) << c.min << ".." << c.max;
    EXPECT_EQ(actual.decimals, c.expected.decimals) << c.min << ".." << c.max;
}

TEST(DiagramScales, StepScaleOfTheTemperatureCurve) {
    const ScaleCase cases[] = {
        // s = 0.79; top 76 s + s; 52 steps down reach 20, one more below.
        {20, 60, {18.96, 60.83, 2}},
        // s = 7.9; top 64 s + s = 513.5; 65 steps reach 0, one more below.
        {0, 500, {-7.9, 513.5, 1}},
        // s = 79; top 13 s + s = 1106.
        {1000, 1000, {869, 1106, 0}},
        // Nothing above zero: the smallest step.
        {0, 0, {-7.9e-7, 1.58e-6, 2}},
    };
    for (const ScaleCase& c : cases)
        ExpectScale(StepScale(c.min, c.max, 7.9e-7), c);
}

TEST(DiagramScales, AWideRangeIsWorkedOutAtOnce) {
    // Stepping down from the top one step at a time would take 10^15 steps.
    const DiagramScale scale = StepScale(-1e9, 0.001, 7.9e-7);
    EXPECT_LE(scale.bottom, -1e9);
    EXPECT_GT(scale.bottom, -1e9 - 2 * 7.9e-5);
    EXPECT_NEAR(scale.top, 14 * 7.9e-5, 1e-12);
}

TEST(DiagramScales, TightnessScale) {
    const ScaleCase cases[] = {
        {2.0, 2.2, {1.9, 2.3, 2}},  // bar: 0.4 round the mean
        {50, 55, {48, 58, 0}},      // a spread below 10: a band of 10
        {100, 180, {100, 230, 0}},  // band round(12) * 10 + 10
        {0, 20, {0, 40, 0}},        // never below 0
    };
    for (const ScaleCase& c : cases)
        ExpectScale(TightnessScale(c.min, c.max), c);
}

TEST(DiagramScales, PressureBandScale) {
    const ScaleCase cases[] = {
        {21, 30, {10, 30, 0}},         // band 20
        {100, 260, {70, 270, 0}},      // band 200
        {0, 19, {0, 20, 0}},           // never below 0
        {1000, 1018, {900, 1100, 0}},  // the spread counts at least a tenth of the maximum
        {0, 5000, {1990, 3990, 0}},    // the maximum above the band doubles it
    };
    for (const ScaleCase& c : cases)
        ExpectScale(PressureBandScale(c.min, c.max), c);
}

class DiagramTest : public test::TemplateTest {};

std::vector<LineRecord> CurveOf(const PageDocument& doc) {
    std::vector<LineRecord> curve;
    for (const LineRecord& line : test::RecordsOfKind<LineRecord>(doc, 0)) {
        if (line.penWidth == 1.0)
            curve.push_back(line);
    }
    return curve;
}

TEST_F(DiagramTest, TemperatureCurveFromStartThroughTheReadingsToTheEnd) {
    stored.values = {Row(1, QStringLiteral("T1"), QStringLiteral("20"), QStringLiteral("°C")),
                     Row(2, QStringLiteral("T2"), QStringLiteral("60")),
                     Row(3, QStringLiteral("Dauer"), QStringLiteral("10")),
                     Row(5, QStringLiteral("a"), QStringLiteral("30")),
                     Row(6, QStringLiteral("b"), QStringLiteral("40")),
                     Row(7, QStringLiteral("c"), QStringLiteral("0")),
                     Row(8, QStringLiteral("d"), QStringLiteral("50"))};
    ASSERT_FALSE(RunLines({QStringLiteral("TDIAG 20 100")}));
    // 20, 30, 40 and 60: the reading 0 ends the readings; 40 mm apart.
    const std::vector<LineRecord> curve = CurveOf(doc);
    ASSERT_EQ(curve.size(), 3U);
    EXPECT_NEAR(curve.back().x2, 15 + 140, 1e-9);
    // 60 on the scale 18.96..60.83: 58.81 mm up from the bottom at 160 mm.
    EXPECT_NEAR(curve.back().y2, 20 + 101.2, 1e-9);
    EXPECT_NEAR(curve.front().x1, 15 + 20, 1e-9);
    const QStringList labels = Texts();
    EXPECT_TRUE(labels.contains(QStringLiteral("P°C")));
    EXPECT_TRUE(labels.contains(QStringLiteral("t/min")));
    EXPECT_TRUE(labels.contains(QStringLiteral("10,0")));
    EXPECT_TRUE(labels.contains(QStringLiteral("60,83")));
    EXPECT_DOUBLE_EQ(doc.State().PenWidth, 0.2);
}

TEST_F(DiagramTest, AZeroReadingBreaksTheTemperatureCurve) {
    stored.values = {Row(1, QStringLiteral("T1"), QStringLiteral("0")),
                     Row(2, QStringLiteral("T2"), QStringLiteral("60")),
                     Row(5, QStringLiteral("a"), QStringLiteral("30")),
                     Row(6, QStringLiteral("b"), QStringLiteral("40"))};
    ASSERT_FALSE(RunLines({QStringLiteral("TDIAG 20 100")}));
    // 0 | 30 - 40 - 60: the first reading after the 0 starts a new stroke.
    EXPECT_EQ(CurveOf(doc).size(), 2U);
}

TEST_F(DiagramTest, PressureCurveJoinsEveryPoint) {
    stored.row.Messart = 101;
    stored.values = {Row(3, QStringLiteral("n"), QStringLiteral("4")),
                     Row(4, QStringLiteral("t"), QStringLiteral("15")),
                     Row(6, QStringLiteral("p1"), QStringLiteral("0"), QStringLiteral("mbar")),
                     Row(7, QStringLiteral("p2"), QStringLiteral("25")),
                     Row(8, QStringLiteral("p3"), QStringLiteral("24")),
                     Row(9, QStringLiteral("p4"), QStringLiteral("24"))};
    ASSERT_FALSE(RunLines({QStringLiteral("PDIAG 20 100")}));
    const std::vector<LineRecord> curve = CurveOf(doc);
    ASSERT_EQ(curve.size(), 3U);
    EXPECT_NEAR(curve.back().x2, 15 + 20 + 18, 1e-9);
    const QStringList labels = Texts();
    EXPECT_TRUE(labels.contains(QStringLiteral("P/mbar")));
    EXPECT_TRUE(labels.contains(QStringLiteral("300")));  // 10 divisions of 2 * 15 s
}

TEST_F(DiagramTest, CurveOfTheCurveBlockInItsTimeUnit) {
    QStringList block = {QStringLiteral("Values    : 3"), QStringLiteral("Intervall : 300"),
                         QStringLiteral("Decimal   : 1"), QStringLiteral("Units     : mbar"),
                         QStringLiteral("head"),          QStringLiteral("units")};
    // Ten characters a column: sample number, pressure, temperature.
    block << QStringLiteral("%1%2%3")
                 .arg(1, 10)
                 .arg(QStringLiteral("21.5"), 10)
                 .arg(QStringLiteral("20.0"), 10)
          << QStringLiteral("%1%2%3")
                 .arg(2, 10)
                 .arg(QStringLiteral("21.7"), 10)
                 .arg(QStringLiteral("-999.0"), 10)
          << QStringLiteral("%1%2%3")
                 .arg(3, 10)
                 .arg(QStringLiteral("21.9"), 10)
                 .arg(QStringLiteral("22.0"), 10);
    stored.row.tStrings = block.join(QStringLiteral("\r\n"));
    ASSERT_FALSE(RunLines({QStringLiteral("MDIAG 20 100 7 200 0")}));
    const std::vector<LineRecord> curve = CurveOf(doc);
    ASSERT_EQ(curve.size(), 2U);
    // Width limited to 150 mm; 600 s shown in minutes.
    EXPECT_NEAR(curve.back().x2, 15 + 20 + 150, 1e-9);
    const QStringList labels = Texts();
    // Column numbers above 3 count as 3; its samples at -998 or below are no readings.
    EXPECT_TRUE(labels.contains(QStringLiteral("Pa/hPa")));
    EXPECT_TRUE(labels.contains(QStringLiteral("t/min")));
    EXPECT_TRUE(labels.contains(QStringLiteral("10")));
}

}  // namespace
}  // namespace quarin::reports
