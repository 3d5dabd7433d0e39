#include <gtest/gtest.h>

#include "reports/measurement_chart.h"

namespace quarin::reports {
namespace {

// A curve block as the decoders write it: four header lines with the value
// from character 13, two heading lines, one line per sample in 10-character
// columns.
QString Block(const QString& intervalLine, int n, const QStringList& samples) {
    QStringList lines{QStringLiteral("Values    : ") + QString::number(n),
                      intervalLine,
                      QStringLiteral("Decimal   : 1"),
                      QStringLiteral("Units     : mbar"),
                      QStringLiteral("  Pressure      Temp"),
                      QStringLiteral("      mbar        °C")};
    lines += samples;
    return lines.join(QStringLiteral("\r\n"));
}

TEST(MeasurementChartTest, ReadsTheChosenColumnOfTheSampleLines) {
    const QString block = Block(QStringLiteral("Intervall : 2,5"), 3,
                                {QStringLiteral("      12,0      20,5     990,1"),
                                 QStringLiteral("      18,5      21,0     990,2"),
                                 QStringLiteral("      15,0      x        990,3")});
    const ChartSamples pressure = ReadChartSamples(block, 1);
    EXPECT_TRUE(pressure.sampled);
    EXPECT_EQ(pressure.count, 3);
    EXPECT_DOUBLE_EQ(pressure.interval, 2.5);
    EXPECT_EQ(pressure.unit, QStringLiteral("mbar"));
    EXPECT_EQ(pressure.values, (std::vector<double>{12.0, 18.5, 15.0}));
    EXPECT_DOUBLE_EQ(pressure.TotalSeconds(), 5.0);
    // Column 2 is characters 11-20; an unreadable field counts 0.
    EXPECT_EQ(ReadChartSamples(block, 2).values, (std::vector<double>{20.5, 21.0, 0.0}));
    EXPECT_EQ(ReadChartSamples(block, 3).values, (std::vector<double>{990.1, 990.2, 990.3}));
}

TEST(MeasurementChartTest, BlocksWithoutSamplesOrTooManyOfThem) {
    // A pressure monitor's event list has a duration, not an interval.
    const ChartSamples events =
        ReadChartSamples(Block(QStringLiteral("Duration  : 00:10:00"), 4, {}), 1);
    EXPECT_FALSE(events.sampled);
    EXPECT_TRUE(events.values.empty());
    QStringList many;
    for (int i = 0; i < 250; ++i)
        many << QStringLiteral("%1").arg(i, 10);
    const ChartSamples capped =
        ReadChartSamples(Block(QStringLiteral("Intervall : 1"), 250, many), 1);
    EXPECT_EQ(capped.count, 201);
    EXPECT_EQ(capped.values.size(), 201u);
    EXPECT_EQ(capped.values.back(), 200.0);
    // Fewer lines than announced: the missing ones read 0.
    EXPECT_EQ(ReadChartSamples(Block(QStringLiteral("Intervall : 1"), 2, {QStringLiteral("5")}), 1)
                  .values,
              (std::vector<double>{5.0, 0.0}));
}

TEST(MeasurementChartTest, ScaleStepsAndLimits) {
    struct Case {
        std::vector<double> values;
        double step, top, bottom;
        int decimals;
    };
    const Case cases[] = {
        // s = 0,79; top = 24 · 0,79 + 0,79; bottom 10 steps down, then one more.
        {{12.0, 18.5}, 0.79, 19.75, 11.06, 2},
        // 150: s = 7,9, 19 · 7,9 = 150,1 → top 158; min 100 → 8 steps to 94,8, one more 86,9.
        {{100.0, 150.0}, 7.9, 158.0, 86.9, 1},
        {{1000.0, 5000.0}, 79.0, 5135.0, 869.0, 0},
        // A wide range is computed at once: a max below zero keeps the smallest step.
        {{-500.0, -100.0}, 7.9e-7, 1.58e-6, -500.0000013, 2},
        // Missing samples do not count.
        {{-999.0, 12.0, 18.5}, 0.79, 19.75, 11.06, 2},
    };
    for (const Case& c : cases) {
        const ChartScale scale = ComputeChartScale(c.values);
        EXPECT_NEAR(scale.step, c.step, c.step * 1e-9) << c.values.back();
        EXPECT_NEAR(scale.top, c.top, 1e-6) << c.values.back();
        EXPECT_NEAR(scale.bottom, c.bottom, 1e-6) << c.values.back();
        EXPECT_EQ(scale.decimals, c.decimals) << c.values.back();
    }
}

TEST(MeasurementChartTest, SamplesAreSpreadOverFifthsOfThePlotWidth) {
    // n = 5 on a 553 × 353 picture: plot 500 × 300 from x 50.
    const ChartSamples samples =
        ReadChartSamples(Block(QStringLiteral("Intervall : 10"), 5,
                               {QStringLiteral("      10,0"), QStringLiteral("      10,0"),
                                QStringLiteral("      10,0"), QStringLiteral("      10,0"),
                                QStringLiteral("      20,0")}),
                         1);
    const QImage chart = DrawChart(samples, QSize(553, 353));
    const ChartScale scale = ComputeChartScale(samples.values);
    const auto yOf = [&](double v) {
        return static_cast<int>(
            std::lround(300 - (v - scale.bottom) / (scale.top - scale.bottom) * 300));
    };
    const QRgb red = qRgb(255, 0, 0);
    // Samples at 0, 1/5 ... 4/5 of the width: x 50, 150, 250, 350, 450.
    EXPECT_EQ(chart.pixel(100, yOf(10.0)), red);
    EXPECT_EQ(chart.pixel(300, yOf(10.0)), red);
    EXPECT_EQ(chart.pixel(450, yOf(20.0)), red);
    // The last sample does not reach the right edge.
    EXPECT_EQ(chart.pixel(540, yOf(20.0)), qRgb(255, 255, 255));
    // Grey grid lines at y 0, 60, ... and x 50, 150, ...
    const QRgb grey = QColor(Qt::gray).rgb();
    EXPECT_EQ(chart.pixel(520, 60), grey);
    EXPECT_EQ(chart.pixel(150, 20), grey);
}

TEST(MeasurementChartTest, FlatCurvesAndEventListsStayBlank) {
    const QImage events = DrawChart(
        ReadChartSamples(Block(QStringLiteral("Duration  : 1"), 3, {}), 1), QSize(300, 200));
    EXPECT_TRUE(std::all_of(
        reinterpret_cast<const QRgb*>(events.constBits()),
        reinterpret_cast<const QRgb*>(events.constBits()) + events.width() * events.height(),
        [](QRgb p) { return qGray(p) == 255; }));
    EXPECT_EQ(PaddedCurveText(QStringLiteral("a\r\nb")).count(QStringLiteral("\r\n")), 206);
}

}  // namespace
}  // namespace quarin::reports
