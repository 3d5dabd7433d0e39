#pragma once

#include <QByteArray>
#include <QString>

#include "reports/table_export.h"

// Writers of the exported table, one per format the options offer. The
// spreadsheet is Office Open XML (.xlsx): the old binary .xls cannot be
// written without the office program it belonged to.
namespace quarin::reports {

// The stored "EXPORTTYPE" values, in the order of the options' list.
enum class TableExportFormat { Excel = 0, Csv = 1, TabText = 2, Html = 3, Clipboard = 4 };

struct TableExportFormatInfo {
    TableExportFormat format;
    const char* extension;   // default file extension, without the dot; empty for the clipboard
    const char* filterKey;   // translation key of the save dialog's filter entry
    const char* filterText;  // German filter entry
};

// The format of a stored "EXPORTTYPE" value; unknown values fall back to Excel.
const TableExportFormatInfo& ExportFormatInfo(int storedType);

// CSV with semicolons (RFC 4180 quoting, CRLF line ends, UTF-8 with a byte
// order mark so that spreadsheet programs recognise the umlauts).
QByteArray WriteCsvExport(const ExportTable& table);

// Text with tabs between the cells, one line per row; tabs and line breaks
// inside a cell become blanks so that the columns stay aligned.
QString TabTextExport(const ExportTable& table);
QByteArray WriteTabTextExport(const ExportTable& table);

// A complete HTML page with one table; the field names are its header row.
QByteArray WriteHtmlExport(const ExportTable& table, const QString& title);

// The spreadsheet file; numbers are stored as numbers with their decimals
// kept in the cell format. Returns false when the file cannot be written.
bool WriteXlsxExport(const ExportTable& table, const QString& sheetTitle, const QString& path);

// Writes the table in a file format (not the clipboard) to `path`; the file
// appears complete or not at all. Returns false when it cannot be written.
bool WriteTableExportFile(TableExportFormat format, const ExportTable& table, const QString& title,
                          const QString& path);

// The name of the sheet: the document title without the characters a sheet
// name may not hold, at most 31 characters; "Tabelle1" when nothing is left.
QString XlsxSheetName(const QString& title);

}  // namespace quarin::reports
