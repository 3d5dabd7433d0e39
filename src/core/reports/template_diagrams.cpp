/*
 * Draws the diagrams of a measurement by sending script lines to the page document. RunDiagram
 * reads the position and further arguments from the tokens, lets the function for the command fill
 * a Diagram with readings, scale, labels and titles, and passes it to Draw, which writes through
 * ScriptPen. The filling functions do not touch the page, and Draw knows nothing of measurements.
 * Division counts that differ from the defaults must be set before SetScale, because it makes one
 * label per grid line.
 */
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fixed_point.h"
#include "base/text_helpers.h"
#include "reports/diagram_scales.h"
#include "reports/measurement_chart.h"
#include "reports/report_measurement.h"
#include "reports/template_run.h"

namespace quarin::reports {
namespace {

// A diagram as report script lines: plot area, grid with labels, titles and
// the curve, all in tenths of a millimetre relative to the margins.
struct Diagram {
    // Positions and sizes here are in millimetres and ScriptPen multiplies them by ten on output,
    // whereas pointStep already counts tenths.
    double x = 0, y = 0;  // top-left corner of the plot area, mm
    double width = 120, height = 60;
    int xDivisions = 10, yDivisions = 10;
    QStringList xLabels;  // xDivisions + 1, left to right
    QStringList yLabels;  // yDivisions + 1, bottom to top
    QString yTitle, xTitle;
    std::vector<double> values;
    DiagramScale scale;
    double pointStep = 0;     // tenths of a mm between points
    bool gapsAtZero = false;  // a 0 (no reading) breaks the curve
};

// Coordinates follow each other without a separator, so each takes four characters, the minus sign
// included: 12.5 mm arrives as 125 and gives "0125", -3 mm arrives as -30 and gives "-030".
QString Tenths(double tenths) {
    const auto value = static_cast<std::int64_t>(std::llround(tenths));
    return value < 0 ? u'-' + ZeroPad(-value, 3) : ZeroPad(value, 4);
}

class ScriptPen {
public:
    explicit ScriptPen(PageDocument& doc) : doc_(doc) {}
    void Line(const QString& line) { doc_.RunScriptLine(line); }
    void MoveTo(double xMm, double yMm) {
        Line(QStringLiteral("XY") + Tenths(xMm * 10) + Tenths(yMm * 10));
    }
    void LineTo(double xMm, double yMm) {
        Line(QStringLiteral("LL") + Tenths(xMm * 10) + Tenths(yMm * 10));
    }
    void Text(double xMm, double yMm, const QString& text) {
        MoveTo(xMm, yMm);
        Line(QStringLiteral("T+") + text);
    }

private:
    PageDocument& doc_;
};

// Draws the frame, the grid with its labels, the titles and finally the curve. Vertical positions
// grow downwards, so heights are subtracted from the bottom edge.
void Draw(PageDocument& doc, const Diagram& d) {
    ScriptPen pen(doc);
    const double right = d.x + d.width;
    const double bottom = d.y + d.height;
    pen.Line(QStringLiteral("Lw005"));
    pen.MoveTo(d.x, d.y);
    pen.LineTo(right, d.y);
    pen.LineTo(right, bottom);
    pen.LineTo(d.x, bottom);
    pen.LineTo(d.x, d.y);

    pen.Line(QStringLiteral("Lw001D"));
    pen.Line(QStringLiteral("ZE010   Arial"));
    const double dx = d.width / d.xDivisions;
    // Ten divisions need eleven lines, hence the <=. The size check lets a diagram have fewer
    // labels than lines.
    for (int j = 0; j <= d.xDivisions; ++j) {
        pen.MoveTo(d.x + j * dx, d.y);
        pen.LineTo(d.x + j * dx, bottom);
        if (j < d.xLabels.size())
            pen.Text(d.x + j * dx - 2, bottom + 2, d.xLabels[j]);
    }
    const double dy = d.height / d.yDivisions;
    for (int k = 0; k <= d.yDivisions; ++k) {
        pen.MoveTo(d.x, bottom - k * dy);
        pen.LineTo(right, bottom - k * dy);
        if (k < d.yLabels.size())
            pen.Text(d.x - 10, bottom - k * dy - 2, d.yLabels[k]);
    }
    pen.Text(d.x - 10, d.y - 7, d.yTitle);
    pen.Text(right + 7, bottom + 2, d.xTitle);

    pen.Line(QStringLiteral("LW010"));
    const double span = d.scale.top - d.scale.bottom;
    for (std::size_t i = 0; i < d.values.size(); ++i) {
        // Readings outside the scale are drawn on the frame's edge instead of beyond it. The
        // bounds are put in order first because std::clamp requires the lower one not to exceed
        // the upper.
        const double v = std::clamp(d.values[i], std::min(d.scale.bottom, d.scale.top),
                                    std::max(d.scale.bottom, d.scale.top));
        // A scale without height would divide by zero, so the curve then runs along the bottom
        // edge. Otherwise, on a scale of 0 to 20 in a 60 mm high area, a reading of 5 has the
        // share 0.25 and lies 15 mm above the bottom.
        const double share = span > 0 ? (v - d.scale.bottom) / span : 0;
        const double px = d.x + static_cast<double>(i) * d.pointStep / 10;
        const double py = std::round((bottom - share * d.height) * 10) / 10;
        // With gaps on, the pen only moves to a zero and to the reading after it. The values 3, 0,
        // 4, 5 therefore give a single line, from 4 to 5.
        const bool newStroke =
            i == 0 || (d.gapsAtZero && (d.values[i] == 0 || d.values[i - 1] == 0));
        if (newStroke)
            pen.MoveTo(px, py);
        else
            pen.LineTo(px, py);
    }
    pen.Line(QStringLiteral("Lw002"));
}

// Returns one label more than there are divisions, both ends included: six divisions from 0 to 180
// give 0, 30, 60 and so on up to 180.
QStringList Labels(int divisions, double from, double to, int decimals) {
    QStringList labels;
    for (int j = 0; j <= divisions; ++j)
        labels.append(FormatFixed(from + j * (to - from) / divisions, decimals));
    return labels;
}

void SetScale(Diagram& d, const DiagramScale& scale) {
    d.scale = scale;
    d.yLabels = Labels(d.yDivisions, scale.bottom, scale.top, scale.decimals);
}

struct Range {
    double min, max;
};

// The min and max passed in are starting values: they come back unchanged for an empty list, and
// the result never has a minimum above or a maximum below them.
Range RangeOf(const std::vector<double>& values, double min, double max) {
    for (const double v : values) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
    return {min, max};
}

QString UnitOf(const ReportMeasurement& m, int nr, const QString& fallback) {
    const records::ValueRow* row = m.Row(nr);
    // The fallback is for a missing row only; a row without a unit gives an empty string.
    return row ? row->Einheit.value_or(QString()) : fallback;
}

// "TDIAG x y [first]": the curve of a measurement's own values.
void Temperatures(const ReportMeasurement& m, Diagram& d, std::int64_t first) {
    if (first <= 0)
        first = 5;
    d.values.push_back(RowNumber(m, 1));
    // Takes at most 18 rows and stops at the first one that is missing or zero. Row 1 goes before
    // them and row 2 after them as the ends of the curve, and row 3 holds the duration for the
    // time axis.
    for (std::int64_t nr = first; nr < first + 18; ++nr) {
        const records::ValueRow* row = m.Row(static_cast<int>(nr));
        if (row == nullptr || RowNumber(m, static_cast<int>(nr)) == 0)
            break;
        d.values.push_back(RowNumber(m, static_cast<int>(nr)));
    }
    d.values.push_back(RowNumber(m, 2));
    const double duration = RowNumber(m, 3);
    const Range range = RangeOf(d.values, d.values.front(), d.values.front());
    SetScale(d, StepScale(range.min, range.max, 7.9e-7));
    d.xLabels = Labels(10, 0, duration, duration >= 2 ? 1 : 2);
    d.yTitle = QStringLiteral("P") + UnitOf(m, 1, QString());
    d.xTitle = QStringLiteral("t/min");
    // Spreads the points over the 120 mm width, rounded down to whole tenths so the curve stays
    // inside the frame: 20 values have 19 gaps, and 1200 / 19 gives 63.
    d.pointStep =
        d.values.size() > 1 ? std::floor(1200.0 / static_cast<double>(d.values.size() - 1)) : 0;
    d.gapsAtZero = true;
}

void Tightness(const ReportMeasurement& m, Diagram& d) {
    std::vector<double> all;
    for (int nr = 6; nr <= 26; ++nr)
        all.push_back(RowNumber(m, nr));
    const Range range = RangeOf(all, 200, 0);
    SetScale(d, TightnessScale(range.min, range.max));
    // The range above covers the 21 rows 6 to 26, the curve only the first 20 of them. Their 19
    // gaps of 6.3 mm make 119.7 mm of the 120 mm width.
    d.values.assign(all.begin(), all.begin() + 20);
    d.xLabels = Labels(10, 0, RowNumber(m, 3), 0);
    // Only the title depends on this limit; the values are drawn as stored.
    d.yTitle = range.max < 10 ? QStringLiteral("P/bar") : QStringLiteral("P/mbar");
    d.xTitle = QStringLiteral("t/s");
    d.pointStep = 63;
}

// The fraction is cut off and the result held between 1 and most, so a stored 0 counts as 1. The
// callers rely on this bound for their row numbers and for the width of the curve.
int CountRow(const ReportMeasurement& m, int nr, int missing, int most) {
    if (m.Row(nr) == nullptr)
        return missing;
    return std::clamp(static_cast<int>(RowNumber(m, nr)), 1, most);
}

double IntervalRow(const ReportMeasurement& m) {
    return m.Row(4) ? RowNumber(m, 4) : 5.0;
}

// "PDIAG" and "P2DIAG": a pressure curve of n readings t seconds apart.
void Pressure(const ReportMeasurement& m, Diagram& d, bool fineScale) {
    const int n = CountRow(m, 3, 1, 21);
    const double interval = IntervalRow(m);
    const bool firstFamily = m.measurement.row.Messart >= 1 && m.measurement.row.Messart <= 100;
    if (firstFamily) {
        // The first family keeps start and end reading apart from the rest.
        d.values.push_back(RowNumber(m, 5));
        // With n = 21 this takes row 5, rows 7 to 25 and row 6, which is 21 values in order of
        // time.
        for (int nr = 7; nr <= n + 4; ++nr)
            d.values.push_back(RowNumber(m, nr));
        d.values.push_back(RowNumber(m, 6));
    } else {
        for (int nr = 6; nr <= n + 5; ++nr)
            d.values.push_back(RowNumber(m, nr));
    }
    const int unitRow = firstFamily ? 5 : 6;
    const QString unit = UnitOf(m, unitRow, QStringLiteral("mbar"));
    if (d.values.size() > 21)
        d.values.resize(21);
    // The last reading is left out of the range, as the instrument's own
    // print does; it is drawn within the range found.
    const std::vector<double> ranged(d.values.begin(),
                                     d.values.begin() + std::max<std::ptrdiff_t>(0, n - 1));
    const Range range = RangeOf(ranged, 5000, 0);
    // Only "P2DIAG" outside the first family gets the close scale of one unit above and below the
    // range; within that family it draws the same as "PDIAG".
    if (fineScale && !firstFamily)
        SetScale(d, DiagramScale{range.min - 1, range.max + 1, 2});
    else
        SetScale(d, PressureBandScale(range.min, range.max));
    // The full width stands for 20 intervals of 6 mm each, however many readings there are. An
    // interval of 5 s labels the axis from 0 to 100, and a shorter series ends before the right
    // edge.
    d.xLabels = Labels(10, 0, 20 * interval, 0);
    d.yTitle = QStringLiteral("P/") + unit;
    d.xTitle = QStringLiteral("t/s");
    d.pointStep = 60;
}

void PressureWithMargin(const ReportMeasurement& m, Diagram& d, double margin) {
    const int n = CountRow(m, 3, 1, 21);
    for (int nr = 6; nr <= n + 5; ++nr)
        d.values.push_back(RowNumber(m, nr));
    // Unlike in Pressure, the last reading takes part in the range here.
    const Range range = RangeOf(d.values, 5000, 0);
    SetScale(d, DiagramScale{range.min - margin, range.max + margin, 2});
    d.xLabels = Labels(10, 0, 20 * IntervalRow(m), 0);
    d.yTitle = QStringLiteral("P/") + UnitOf(m, 6, QStringLiteral("mbar"));
    d.xTitle = QStringLiteral("t/s");
    d.pointStep = 60;
}

void Draught(const ReportMeasurement& m, Diagram& d) {
    // Reads up to 91 rows and ends at the first missing one. The 90 gaps of 40/3 tenths fill the
    // 120 mm exactly, so on the axis of 180 s one gap stands for 2 s.
    for (int nr = 3; nr <= 93 && m.Row(nr) != nullptr; ++nr)
        d.values.push_back(RowNumber(m, nr));
    d.xDivisions = 6;
    d.yDivisions = 4;
    // The scale is fixed and does not follow the readings; Draw holds anything beyond 12 either
    // way at the edge.
    d.scale = DiagramScale{-12, 12, 1};
    d.yLabels = Labels(4, -12, 12, 1);
    d.xLabels = Labels(6, 0, 180, 0);
    d.yTitle = QStringLiteral("P/Pa");
    d.xTitle = QStringLiteral("t/s");
    d.pointStep = 40.0 / 3.0;
}

// "MDIAG": one column of the curve block.
void Curve(const ReportMeasurement& m, Diagram& d, int column) {
    const ChartSamples samples = ReadChartSamples(m.measurement.row.tStrings, column);
    const int announced = samples.count;
    const double interval = samples.interval;
    const QString& unit = samples.unit;
    d.values = samples.values;

    std::vector<double> readings;
    for (const double v : d.values) {
        // Missing samples must not stretch the scale, so they are left out of the range. They
        // remain in d.values, which keeps the later samples at their place in time.
        if (v > kMissingSample)
            readings.push_back(v);
    }
    const Range range =
        readings.empty() ? Range{0, 0} : RangeOf(readings, readings.front(), readings.front());
    d.xDivisions = 5;
    d.yDivisions = 5;
    DiagramScale scale = StepScale(range.min, range.max, 7.9e-6);
    if (column == 2)
        scale.decimals = 1;
    else if (column == 3)
        scale.decimals = 0;
    SetScale(d, scale);

    // There is one gap fewer than samples, and the max keeps a count of zero from giving a
    // negative time. With samples 1 s apart, 601 of them last 600 s and are labelled up to 10 min,
    // while 10001 reach 10000 s and are labelled up to 2.8 h.
    const double total = std::max(0, announced - 1) * interval;
    QString timeUnit = QStringLiteral("s");
    double shown = total;
    int decimals = 0;
    if (total >= 10000) {
        timeUnit = QStringLiteral("h");
        shown = total / 3600;
        decimals = 1;
    } else if (total > 480) {
        timeUnit = QStringLiteral("min");
        shown = total / 60;
    }
    d.xLabels = Labels(5, 0, shown, decimals);
    static const QString kTitles[] = {QString(), QString(), QStringLiteral("T/°C"),
                                      QStringLiteral("Pa/hPa")};
    // The array is indexed by column, so its first two entries are only placeholders. The caller
    // must keep column between 1 and 3.
    d.yTitle = column == 1 ? QStringLiteral("P/") + unit : kTitles[column];
    d.xTitle = QStringLiteral("t/") + timeUnit;
    d.pointStep = d.values.size() > 1 ? d.width * 10 / static_cast<double>(d.values.size() - 1) : 0;
}

}  // namespace

// A word added here also needs its own branch in RunDiagram, whose last branch treats any other
// word as "MDIAG".
bool IsDiagramCommand(const QString& word) {
    static const QStringList kDiagrams = {QStringLiteral("TDIAG"),  QStringLiteral("T2DIAG"),
                                          QStringLiteral("PDIAG"),  QStringLiteral("P2DIAG"),
                                          QStringLiteral("P3DIAG"), QStringLiteral("UDIAG"),
                                          QStringLiteral("MDIAG")};
    return kDiagrams.contains(word);
}

// The tokens are consumed in order, so each read must stay in its place: x and y first, then the
// arguments of the command.
CommandError RunDiagram(TemplateRun& run, const QString& word, TemplateTokens& tokens) {
    Diagram d;
    d.x = static_cast<double>(tokens.Integer());
    d.y = static_cast<double>(tokens.Integer());
    if (d.y == 0)
        return QStringLiteral("Top = 0 not allowed");
    const ReportMeasurement& m = run.measurement;
    if (word == u"TDIAG") {
        Temperatures(m, d, tokens.Integer());
    } else if (word == u"T2DIAG") {
        Tightness(m, d);
    } else if (word == u"PDIAG" || word == u"P2DIAG") {
        Pressure(m, d, word == u"P2DIAG");
    } else if (word == u"P3DIAG") {
        PressureWithMargin(m, d, tokens.Decimal());
    } else if (word == u"UDIAG") {
        Draught(m, d);
    } else {
        const std::int64_t column = tokens.Integer();
        if (column <= 0)
            return QStringLiteral("N must in 1..3");
        std::int64_t width = tokens.Integer();
        std::int64_t height = tokens.Integer();
        // A width of 0 selects 100 mm; other values are held to the limits, so 20 becomes 40 and
        // 200 becomes 150. The height works alike with 40 as its default.
        d.width = static_cast<double>(std::clamp<std::int64_t>(width == 0 ? 100 : width, 40, 150));
        d.height =
            static_cast<double>(std::clamp<std::int64_t>(height == 0 ? 40 : height, 10, 100));
        Curve(m, d, static_cast<int>(std::min<std::int64_t>(column, 3)));
    }
    Draw(run.doc, d);
    // Reached only after drawing; the error returns above leave the column as it was.
    run.column = 0;
    return std::nullopt;
}

}  // namespace quarin::reports
