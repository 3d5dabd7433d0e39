/*
 * Turns an ExportTable into CSV, tab-separated text, an HTML page or a file on disk. JoinRows
 * builds the rows of both text formats, with CsvField or TabField fitting each cell to its
 * separator. The byte order mark is added only where bytes are made, so TabTextExport returns text
 * without it. WriteTableExportFile picks the writer by format, hands Excel on to WriteXlsxExport
 * and saves the other results through QSaveFile.
 */
#include "reports/table_export_writers.h"

#include <QSaveFile>
#include <array>

namespace quarin::reports {
namespace {

// Excel must stay first, because ExportFormatInfo returns the front entry for an unknown stored
// value. The others may stand in any order, since the lookup compares enum values, not positions.
constexpr std::array<TableExportFormatInfo, 5> kFormats{{
    {TableExportFormat::Excel, "xlsx", "@FILTEREXCEL", "Excel Datei (*.xlsx)"},
    {TableExportFormat::Csv, "csv", "@FILTERCSV", "CSV Datei (*.csv)"},
    {TableExportFormat::TabText, "txt", "@FILTERTEXT", "Text Datei (*.txt)"},
    {TableExportFormat::Html, "html", "@FILTERHTML", "HTML Datei (*.html)"},
    {TableExportFormat::Clipboard, "", "", ""},
}};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QString CsvField(const QString& text) {
    const bool quote =
        text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quote)
        return text;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
    // doubled too: a;"b" becomes "a;""b""".
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Works on its own copy and replaces characters one for one, so a CR LF pair inside a cell becomes
// two blanks.
QString TabField(QString text) {
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

// Every row of the table as the text formats write it: field names first.
template <typename FieldFn>
QString JoinRows(const ExportTable& table, QChar separator, FieldFn field) {
    QString out;
    // An empty table gives no header line either, so a CSV or tab file then holds just the three
    // bytes of the mark.
    if (table.IsEmpty())
        return out;
    QStringList names;
    for (const QString& name : table.fieldNames)
        names.append(field(name));
    out += names.join(separator) + QStringLiteral("\r\n");
    for (const auto& record : table.records) {
        QStringList cells;
        for (const ExportCell& cell : record)
            cells.append(field(cell.text));
        out += cells.join(separator) + QStringLiteral("\r\n");
    }
    return out;
}

}  // namespace

const TableExportFormatInfo& ExportFormatInfo(int storedType) {
    for (const TableExportFormatInfo& info : kFormats) {
        if (static_cast<int>(info.format) == storedType)
            return info;
    }
    return kFormats.front();
}

QByteArray WriteCsvExport(const ExportTable& table) {
    return kUtf8Bom + JoinRows(table, u';', CsvField).toUtf8();
}

QString TabTextExport(const ExportTable& table) {
    return JoinRows(table, u'\t', TabField);
}

QByteArray WriteTabTextExport(const ExportTable& table) {
    return kUtf8Bom + TabTextExport(table).toUtf8();
}

bool WriteTableExportFile(TableExportFormat format, const ExportTable& table, const QString& title,
                          const QString& path) {
    QByteArray bytes;
    switch (format) {
        case TableExportFormat::Excel:
            // The workbook is written to disk by its own writer, so this format never reaches the
            // QSaveFile below.
            return WriteXlsxExport(table, title, path);
        case TableExportFormat::Csv:
            bytes = WriteCsvExport(table);
            break;
        case TableExportFormat::TabText:
        case TableExportFormat::Clipboard:
            bytes = WriteTabTextExport(table);
            break;
        case TableExportFormat::Html:
            bytes = WriteHtmlExport(table, title);
            break;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write must not reach commit, which would replace the target; cancelling leaves an
    // existing file as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The page frame is written even for an empty table. Title, names and cells are escaped, so a < in
// the data shows as text instead of opening a tag.
QByteArray WriteHtmlExport(const ExportTable& table, const QString& title) {
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    html += title.toHtmlEscaped();
    html += QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\">\n");
    if (!table.IsEmpty()) {
        html += QStringLiteral("<tr>");
        for (const QString& name : table.fieldNames) {
            html += QStringLiteral("<th>") + name.toHtmlEscaped() + QStringLiteral("</th>");
        }
        html += QStringLiteral("</tr>\n");
        for (const auto& record : table.records) {
            html += QStringLiteral("<tr>");
            for (const ExportCell& cell : record) {
                html +=
                    cell.isNumber ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
                html += cell.text.toHtmlEscaped() + QStringLiteral("</td>");
            }
            html += QStringLiteral("</tr>\n");
        }
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html.toUtf8();
}

}  // namespace quarin::reports
