/*
 * Writes whole lists from one measurement: its value rows in three columns, and the events of a
 * pressure monitor, which are cut out of the text lines in tStrings. Both commands read all their
 * numbers first and check them before they write, so an early return leaves the document
 * untouched. They then place text directly in run.doc and set run.column to 0 at the end, because
 * the position no longer follows from earlier fields.
 */
#include <QStringList>

#include "base/text_helpers.h"
#include "reports/report_measurement.h"
#include "reports/template_run.h"

namespace quarin::reports {
namespace {

// A long value list must still fit its page: the extra space between rows
// shrinks as the rows grow in number.
double CappedSpacing(double spacing, std::size_t rowCount) {
    // With a spacing of 5, ten rows keep 5, eleven to fifteen rows get 2 and sixteen rows get 0.
    if (rowCount > 15)
        return 0;
    if (rowCount > 10)
        return std::min(spacing, 2.0);
    return spacing;
}

// A row not marked for printing stays out whatever the flag says; withoutValue only lets rows
// through whose value is a dash placeholder. An empty value is not a placeholder and is printed.
bool IsPrinted(const records::ValueRow& row, bool withoutValue) {
    if (!row.Drucken)
        return false;
    return withoutValue || (row.Wert != u"---" && row.Wert != u"-");
}

// One event of a pressure monitor's curve block, in its fixed columns.
struct Event {
    QString number, time, pressure, duration;
};

// The columns count from 1 and lie side by side: 1 to 3, 4 to 11, 12 to 18 and 19 to 26. The
// blanks that pad them are removed.
Event ReadEvent(const QString& line) {
    return {TrimBlanks(Columns(line, 1, 3)), TrimBlanks(Columns(line, 4, 8)),
            TrimBlanks(Columns(line, 12, 7)), TrimBlanks(Columns(line, 19, 8))};
}

constexpr int kEventsOnFirstPage = 15;

// One event line at x; the table gives the pressure a wider column.
void WriteEvent(PageDocument& doc, double x, const Event& event, const QString& unit,
                double pressureWidth) {
    doc.MoveTo(x, kKeepCoordinate);
    doc.PutText(event.number, TextAlign::Right, 10);
    doc.PutText(event.time, TextAlign::Right, 20);
    doc.PutText(event.pressure + u' ' + unit, TextAlign::Right, pressureWidth);
    doc.PutText(event.duration + QStringLiteral(" s"), TextAlign::Right, 20);
    doc.NewLine(1);
}

// Below a heading: a rule of `length` at x between 1 mm gaps.
void RuleBelowHeading(PageDocument& doc, double x, double length) {
    doc.NewLine(1);
    doc.MoveBy(0, 1);
    doc.MoveTo(x, kKeepCoordinate);
    doc.PutRule(RuleDirection::Horizontal, length);
    doc.MoveBy(0, 1);
}

}  // namespace

CommandError RunValueList(TemplateRun& run, TemplateTokens& tokens, bool restricted) {
    std::int64_t first = 0;
    std::int64_t last = 0;
    double x = 0;
    // The three extra numbers come first on the line, so they must be read before the widths.
    if (restricted) {
        first = tokens.Integer();
        last = tokens.Integer();
        x = static_cast<double>(tokens.Integer());
    }
    const auto labelWidth = static_cast<double>(tokens.Integer());
    const auto valueWidth = static_cast<double>(tokens.Integer());
    const auto unitWidth = static_cast<double>(tokens.Integer());
    const auto spacing = static_cast<double>(tokens.Integer());
    const std::int64_t flags = tokens.Integer();
    // A number missing from the line reads as 0, so an incomplete command prints nothing and
    // reports no error.
    if (labelWidth == 0 || valueWidth == 0 || unitWidth == 0)
        return std::nullopt;
    const std::vector<records::ValueRow>& values = run.measurement.Values();
    // Counts all rows of the measurement, including those skipped below: three rows picked out of
    // twenty are still set without extra space.
    const double gap = CappedSpacing(spacing, values.size());
    for (const records::ValueRow& row : values) {
        if (restricted && (row.Nr < first || row.Nr > last))
            continue;
        if (!IsPrinted(row, (flags & 1) != 0))
            continue;
        if (restricted)
            run.doc.MoveTo(x, kKeepCoordinate);
        run.doc.PutText(row.Bezeichnung, TextAlign::Left, labelWidth);
        run.doc.PutText(row.Wert, TextAlign::Right, valueWidth);
        run.doc.PutText(row.Einheit.value_or(QString()), TextAlign::Left, unitWidth);
        run.doc.NewLine(1);
        run.doc.MoveBy(0, gap);
    }
    run.column = 0;
    return std::nullopt;
}

CommandError RunEventList(TemplateRun& run, TemplateTokens& tokens, bool table) {
    const auto x = static_cast<double>(tokens.Integer());
    const auto y = static_cast<double>(tokens.Integer());
    if (y == 0)
        return QStringLiteral("Top = 0 not allowed");
    const QStringList lines = SplitTextLines(run.measurement.measurement.row.tStrings);
    if (lines.size() < 7)
        return std::nullopt;
    const QString unit = TrimBlanks(lines[5]);
    std::vector<Event> events;
    for (qsizetype i = 7; i < lines.size(); ++i)
        events.push_back(ReadEvent(lines[i]));

    PageDocument& doc = run.doc;
    const Translator& texts = run.environment.translator;
    doc.SelectFont(QStringLiteral("Arial"), 12, 0, QString());
    doc.MoveTo(x, y);
    if (!table) {
        doc.PutText(texts.GetText(u"Formger", u"@EREIGNISSE"), TextAlign::Flowing, 0);
        RuleBelowHeading(doc, x, 80);
        for (const Event& event : events)
            WriteEvent(doc, x, event, unit, 30);
        run.column = 0;
        return std::nullopt;
    }

    // Shared by both pages, so that the columns are labelled again after the page break.
    auto heading = [&] {
        doc.PutText(QStringLiteral("N"), TextAlign::Right, 10);
        doc.PutText(texts.GetText(u"FormGer", u"@ZEIT"), TextAlign::Right, 18);
        doc.PutText(QStringLiteral("P"), TextAlign::Right, 32);
        doc.PutText(texts.GetText(u"FormGer", u"@DAUER"), TextAlign::Right, 28);
        RuleBelowHeading(doc, x, 120);
    };
    heading();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Index 15 is the sixteenth event: fifteen events stay on one page, and one more starts a
        // new page with its own heading.
        if (i == kEventsOnFirstPage) {
            doc.PageBreak(0);
            doc.MoveTo(0, 10);
            heading();
        }
        WriteEvent(doc, x, events[i], unit, 40);
    }
    run.column = 0;
    return std::nullopt;
}

}  // namespace quarin::reports
