#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The table export turns a laid-out document back into rows and columns: the
// report generators place each value as its own text at a position, so texts
// that sit on one line form a row. Drawing records other than texts carry no
// table content and are passed over.
namespace quarin::reports {

// One text of a page as the export sees it: its top (mm) and its text.
struct ExportText {
    double y = 0;
    QString text;
};

// The texts of one page in drawing order.
using ExportPage = std::vector<ExportText>;

// One cell handed to a writer: a text, or a number read from a German-
// formatted text. `text` is always what a text-only format writes
// ("1234.50" for the page's "1.234,50").
struct ExportCell {
    QString text;
    bool isNumber = false;
    double number = 0;
    int decimals = 0;  // digits after the decimal comma, for number formats
};

struct ExportTable {
    // The first row of the document, padded with empty names to `FieldCount`.
    QStringList fieldNames;
    // Every further row, padded with empty cells to `FieldCount`.
    std::vector<std::vector<ExportCell>> records;

    int FieldCount() const { return static_cast<int>(fieldNames.size()); }
    int RecordCount() const { return static_cast<int>(records.size()); }
    bool IsEmpty() const { return fieldNames.isEmpty(); }
};

// A text further than this from the y where its row began starts a new row;
// texts of one printed line differ only by font baselines.
inline constexpr double kExportRowTolerance = 0.5;

// Rows in order: a row starts at the y of its first text and ends when a text
// lies more than the tolerance away from that y, and at the end of every page.
std::vector<QStringList> GroupExportRows(const std::vector<ExportPage>& pages);

// Whether `text` is a number as a German report writes it: an optional "-",
// then digits with "." between groups of exactly three digits and at most one
// decimal ",". "1.234,50" and "-12,5" are numbers; "12.5", "1.23" and "," are
// not.
bool IsGermanNumber(QStringView text);

// The cell for one page text: a German number loses its "." and gets a
// decimal point; any other text stays as it is.
ExportCell MakeExportCell(const QString& text);

// Rows to table: the first row names the fields, the others are the records.
ExportTable TableFromRows(const std::vector<QStringList>& rows);

class PageDocument;

// The texts of every page in drawing order, the templates left out; every
// other record kind is passed over by its layout, and texts are read in the
// layout of the document's file version.
std::vector<ExportPage> CollectExportTexts(const PageDocument& document);

// The whole document as a table.
ExportTable BuildExportTable(const PageDocument& document);

// The field width the exported table declares for every column.
inline constexpr int kExportFieldLength = 10;

}  // namespace quarin::reports
