/*
 * Reads the text block of a recorded curve and paints one of its columns as a line chart.
 * ReadChartSamples produces the samples; DrawChart gets its axis from ComputeChartScale and then
 * paints grid, labels and curve in that order, so the curve lies on top. PaddedCurveText stands
 * apart and shares only the line splitting. Nothing is kept between calls, and unusable input
 * gives empty samples or a plain white picture, not an error.
 */
#include "reports/measurement_chart.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "base/fixed_point.h"
#include "base/text_helpers.h"
#include "reports/diagram_scales.h"

namespace quarin::reports {
namespace {

constexpr int kPaddedLines = 207;
// Line and column numbers count from 1 and are reduced by one on access: the first sample is in
// lines[6].
constexpr int kFirstSampleLine = 7;
constexpr int kHeaderValueColumn = 13;
constexpr int kColumnWidth = 10;
// The plot area: 50 pixels of labels on the left, 53 pixels left over across
// and down for the labels and the margin.
constexpr int kPlotLeft = 50;
constexpr int kPlotMargin = 53;
constexpr double kFlat = 1e-7;

QStringList Lines(const QString& text) {
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return normalised.split(u'\n');
}

QString HeaderValue(const QStringList& lines, int line) {
    // A line that is missing or ends before column 13 gives an empty text.
    return line - 1 < lines.size() ? lines[line - 1].mid(kHeaderValueColumn - 1) : QString();
}

}  // namespace

QString PaddedCurveText(const QString& curveBlock) {
    // Text that is already longer is not cut, and all line ends come out as CR LF.
    QStringList lines = Lines(curveBlock);
    while (lines.size() < kPaddedLines)
        lines.push_back(QString());
    return lines.join(QStringLiteral("\r\n"));
}

ChartSamples ReadChartSamples(const QString& curveBlock, int column) {
    ChartSamples samples;
    const QStringList lines = Lines(curveBlock);
    // A block whose second line does not start with "Intervall" holds no samples; it is returned
    // before `sampled` is set, and DrawChart then leaves the picture white.
    if (lines.size() < 2 || !lines[1].startsWith(QStringLiteral("Intervall")))
        return samples;
    samples.sampled = true;
    samples.count =
        std::clamp(static_cast<int>(ParseIntLenient(HeaderValue(lines, 1))), 0, kChartMaxSamples);
    samples.interval = ParseFloatLenient(HeaderValue(lines, 2));
    samples.unit = TrimBlanks(HeaderValue(lines, 4));
    const int c = std::clamp(column, 1, 3);
    for (int i = 0; i < samples.count; ++i) {
        const int line = kFirstSampleLine + i;
        // A missing line still adds a value, so `values` has exactly `count` entries, which
        // DrawChart relies on when it indexes. Column 2 reads the ten characters from offset 10.
        const QString text = line - 1 < lines.size() ? lines[line - 1] : QString();
        samples.values.push_back(ParseFloatLenient(text.mid((c - 1) * kColumnWidth, kColumnWidth)));
    }
    return samples;
}

ChartScale ComputeChartScale(const std::vector<double>& values) {
    double min = 1e9;
    double max = -1e9;
    for (const double v : values) {
        // Missing samples must not pull the axis down to their marker value.
        if (v <= kMissingSample)
            continue;
        min = std::min(min, v);
        max = std::max(max, v);
    }
    // The diagram of the report and the diagram window share one step scale.
    const DiagramScale steps = StepScale(min, max, 7.9e-7);
    ChartScale scale;
    scale.bottom = steps.bottom;
    scale.top = steps.top;
    scale.step = steps.step;
    scale.decimals = steps.decimals;
    return scale;
}

QImage DrawChart(const ChartSamples& samples, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int w = size.width();
    const int h = size.height();
    const int plotHeight = h - kPlotMargin;
    const int plotWidth = w - kPlotMargin;
    // Besides the unusable cases, this keeps a zero count and a picture of 53 pixels or less away
    // from the divisions and positions below.
    if (!samples.sampled || samples.count == 0 || plotHeight <= 0 || plotWidth <= 0)
        return picture;
    const ChartScale scale = ComputeChartScale(samples.values);
    const double range = scale.top - scale.bottom;
    // The curve is divided by `range`, so a flat or inverted scale ends here.
    if (range < kFlat)
        return picture;

    QPainter p(&picture);
    QFont font(QStringLiteral("Arial"), 8);
    p.setFont(font);
    const int ascent = p.fontMetrics().ascent();
    p.setPen(QPen(Qt::gray, 1));
    // With a height of 253 the plot is 200 high and the lines are 40 apart; on a scale from 0 to
    // 10 the line i = 2 is at y 80 and labelled 6.
    for (int i = 0; i <= 5; ++i) {
        const int y = i * (plotHeight / 5);
        p.drawLine(kPlotLeft, y, w - 3, y);
        p.setPen(Qt::black);
        p.drawText(3, y + ascent, FormatFixed(scale.top - i * range / 5, scale.decimals));
        p.setPen(QPen(Qt::gray, 1));
    }
    const double total = samples.TotalSeconds();
    for (int j = 0; j <= 4; ++j) {
        const int x = kPlotLeft + j * (plotWidth / 5);
        p.drawLine(x, 0, x, plotHeight);
        p.setPen(Qt::black);
        p.drawText(x, h - 51 + ascent, FormatFixed(j * total / 5, 0));
        p.setPen(QPen(Qt::gray, 1));
    }

    p.setPen(QPen(Qt::red, 3));
    QPoint previous;
    for (int i = 0; i < samples.count; ++i) {
        const double v = samples.values[static_cast<std::size_t>(i)];
        // Sample i stands at i / count of the width: with 100 samples on 500 pixels the last one
        // is at 495, not on the right edge.
        const double x = std::lround(static_cast<double>(i) / samples.count * plotWidth);
        // A missing value sits on the bottom edge.
        const double y = v <= kMissingSample
                             ? plotHeight
                             : std::lround(plotHeight - (v - scale.bottom) / range * plotHeight);
        // Values outside the scale are held at the edge of the plot, so the curve cannot run into
        // the labels.
        const QPoint point(kPlotLeft + static_cast<int>(std::clamp(x, 0.0, double(plotWidth))),
                           static_cast<int>(std::clamp(y, 0.0, double(plotHeight))));
        // The first sample has no predecessor; drawn as a point, it keeps a curve of one sample
        // visible.
        if (i > 0)
            p.drawLine(previous, point);
        else
            p.drawPoint(point);
        previous = point;
    }
    return picture;
}

}  // namespace quarin::reports
