/*
 * Recovers a table from a laid-out document in three steps: collect the texts of each page with
 * their heights, group them into rows, then turn the rows into field names and typed cells.
 * Columns come purely from the order of texts within a row, not from their horizontal position.
 * German-formatted numbers are recognised by a strict check before being converted, so other texts
 * pass through unchanged.
 */
#include "reports/table_export.h"

#include <algorithm>
#include <cmath>

#include "reports/page_document.h"
#include "reports/page_records.h"

namespace quarin::reports {
namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Positions compare as the layout wrote them; a hair of rounding from the
// millimetre arithmetic must not split a row at exactly the tolerance.
constexpr double kRowEpsilon = 1e-9;

}  // namespace

// Distance is measured from the row's first text, not from the previous one, so small steps cannot
// add up. Heights 10.0, 10.4 and 10.8 give two rows: 10.4 is within 0.5 of 10.0, but 10.8 is not.
// A text further up the page also starts a new row.
std::vector<QStringList> GroupExportRows(const std::vector<ExportPage>& pages) {
    std::vector<QStringList> rows;
    for (const ExportPage& page : pages) {
        QStringList row;
        double rowY = 0;
        for (const ExportText& text : page) {
            if (!row.isEmpty() && std::fabs(text.y - rowY) > kExportRowTolerance + kRowEpsilon) {
                rows.push_back(row);
                row.clear();
            }
            if (row.isEmpty())
                rowY = text.y;
            row.append(text.text);
        }
        // Closes the last row of the page, so that no row runs on into the next page.
        if (!row.isEmpty())
            rows.push_back(row);
    }
    return rows;
}

// Scans once, checking each run of digits when the separator after it is met. The run before the
// first "." only has to be non-empty; each run after a "." must have three digits.
bool IsGermanNumber(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-')
        ++i;
    int digits = 0;
    int runLength = 0;     // digits since the last separator
    bool inGroup = false;  // the digits since the last "." must be exactly three
    bool sawComma = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            ++digits;
            ++runLength;
            continue;
        }
        // Rejects "12.5,0", where the group after the "." has one digit.
        if (inGroup && runLength != 3)
            return false;
        if (c == u'.') {
            // Thousands separators belong before the decimal comma only.
            if (runLength == 0 || sawComma)
                return false;
            inGroup = true;
        } else if (c == u',') {
            if (sawComma)
                return false;
            sawComma = true;
            inGroup = false;
        } else {
            return false;
        }
        runLength = 0;
    }
    // The last group has no separator behind it, so it is checked here; this is what turns away
    // "1.23" and "12.5".
    if (inGroup && runLength != 3)
        return false;
    // Without this, an empty text, "-" and "," would pass as numbers.
    return digits > 0;
}

ExportCell MakeExportCell(const QString& text) {
    ExportCell cell;
    if (!IsGermanNumber(text)) {
        cell.text = text;
        return cell;
    }
    QString plain = text;
    // The thousands points go first, so that the only "." left afterwards is the decimal one and
    // the comma's index counts in the shortened text. "-1.234,5" becomes "-1234,5" and then
    // "-1234.5" with one decimal.
    plain.remove(u'.');
    const qsizetype comma = plain.indexOf(u',');
    if (comma >= 0) {
        cell.decimals = static_cast<int>(plain.size() - comma - 1);
        plain[comma] = u'.';
    }
    cell.text = plain;
    bool ok = false;
    // "5," and ",5" are numbers of the rule; QString's reader wants a digit
    // on both sides of the point.
    QString readable = plain;
    if (readable.endsWith(u'.'))
        readable.append(u'0');
    if (readable.startsWith(u'.'))
        readable.prepend(u'0');
    // "-,5" arrives as "-.5" and is read as "-0.5". Only this reading copy is padded; the cell's
    // text keeps "-.5".
    if (readable.startsWith(QStringLiteral("-.")))
        readable.insert(1, u'0');
    cell.number = readable.toDouble(&ok);
    // A number too large for a double stays a text cell, though its text has already been
    // converted.
    cell.isNumber = ok && std::isfinite(cell.number);
    return cell;
}

ExportTable TableFromRows(const std::vector<QStringList>& rows) {
    ExportTable table;
    if (rows.empty())
        return table;
    qsizetype fields = 0;
    // The widest row sets the column count, so that a short first row does not cut off later
    // cells.
    for (const QStringList& row : rows)
        fields = std::max(fields, row.size());
    // Field names are taken as written; the number conversion applies to the rows below.
    table.fieldNames = rows.front();
    while (table.fieldNames.size() < fields)
        table.fieldNames.append(QString());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::vector<ExportCell> record;
        record.reserve(static_cast<std::size_t>(fields));
        for (const QString& text : rows[r])
            record.push_back(MakeExportCell(text));
        // Fills short records with default cells: empty text, not a number.
        record.resize(static_cast<std::size_t>(fields));
        table.records.push_back(std::move(record));
    }
    return table;
}

std::vector<ExportPage> CollectExportTexts(const PageDocument& document) {
    std::vector<ExportPage> pages;
    pages.reserve(document.Pages().size());
    for (const Page& page : document.Pages()) {
        ExportPage texts;
        RecordReader reader(page.records, document.Layout());
        // Other kinds of record still have to be read, because that is how the reader gets to the
        // next one.
        while (const std::optional<PageRecord> record = reader.Next()) {
            if (const auto* text = std::get_if<TextRecord>(&*record)) {
                texts.push_back(ExportText{text->y, text->text});
            }
        }
        // A page without texts is added too; it yields no rows when grouped.
        pages.push_back(std::move(texts));
    }
    return pages;
}

ExportTable BuildExportTable(const PageDocument& document) {
    return TableFromRows(GroupExportRows(CollectExportTexts(document)));
}

}  // namespace quarin::reports
