#pragma once

#include <QImage>
#include <QString>
#include <vector>

// The diagram window's chart of one sample column of a curve block: the
// samples as the block holds them, the value scale, and the drawing on a
// picture of its own. It does not go through the page renderer.
namespace quarin::reports {

inline constexpr int kChartMaxSamples = 201;
// Samples at or below this mark a missing value.
inline constexpr double kMissingSample = -998.0;

struct ChartSamples {
    bool sampled = false;  // line 2 starts with "Intervall"; else nothing to draw
    int count = 0;         // n, limited to 201
    double interval = 0;   // seconds
    QString unit;
    std::vector<double> values;  // `count` values of the chosen column

    double TotalSeconds() const { return count > 0 ? (count - 1) * interval : 0; }
};

// Column 1, 2 or 3 (characters 1-10, 11-20, 21-30 of the sample lines).
ChartSamples ReadChartSamples(const QString& curveBlock, int column);

struct ChartScale {
    double bottom = 0, top = 0, step = 0;
    int decimals = 0;  // of the value labels
};

// Step: the smallest 7,9 · 10^k at least max / 100; top: the first multiple
// of the step at or above max, plus one step; bottom: the step multiple below
// top at or under min, lowered once more. Computed directly, so a wide range
// never takes long.
ChartScale ComputeChartScale(const std::vector<double>& values);

// The chart on a white picture of `size`.
QImage DrawChart(const ChartSamples& samples, QSize size);

// The text area's content: the block padded with empty lines to 207 lines.
QString PaddedCurveText(const QString& curveBlock);

}  // namespace quarin::reports
