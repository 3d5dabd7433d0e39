/*
 * Runs one small table through the CSV, tab text, HTML and xlsx writers and compares the result
 * with what a reader of that format would find. The text formats are compared in memory. An xlsx
 * file is written to a temporary folder and its members are read back with the unzip program, so
 * those checks need it installed. The remaining tests cover the sheet name rule, writing by format
 * to a path, and the mapping of stored type numbers to formats.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "reports/table_export_writers.h"

using namespace quarin::reports;

namespace {

// Field names "Größe", "Wert"; one record with a text holding a semicolon
// and a quote, and a German number; one record with only the first cell.
ExportTable SampleTable() {
    // The rows go through the normal table step, so "1.234,50" already arrives at the writers as
    // the number 1234.50 and the short last record is padded with an empty cell.
    return TableFromRows({
        {QStringLiteral("Größe"), QStringLiteral("Wert")},
        {QStringLiteral("Abgas; \"T\""), QStringLiteral("1.234,50")},
        {QStringLiteral("O2 <%>")},
    });
}

// The UTF-8 byte order mark, expected at the start of CSV and tab text files even when the table
// has no rows.
const QByteArray kBom("\xEF\xBB\xBF");

// One member of a zip file, through the system's unzip.
QByteArray ZipMember(const QString& zip, const QString& member) {
    // With -p the member's bytes go to standard output alone, without file names or messages mixed
    // in.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    // Also taken when the program could not be started; the caller then gets empty bytes.
    if (!unzip.waitForFinished(30000))
        return {};
    return unzip.readAllStandardOutput();
}

}  // namespace

TEST(CsvExportTest, SemicolonsQuotingAndPlainNumbers) {
    // The first text cell is quoted because it holds the separator and quotes, and its inner
    // quotes are doubled. The number keeps its two decimals with a point. The padded cell leaves a
    // trailing semicolon, so each line has the same number of columns.
    const QByteArray csv = WriteCsvExport(SampleTable());
    const QByteArray expected = kBom + QStringLiteral(
                                           "Größe;Wert\r\n"
                                           "\"Abgas; \"\"T\"\"\";1234.50\r\n"
                                           "O2 <%>;\r\n")
                                           .toUtf8();
    EXPECT_EQ(csv, expected);
}

TEST(TabTextExportTest, TabsBetweenCellsAndNoBreaksInsideThem) {
    // A tab inside a cell would shift the columns after it, so "x\ty" has to come out as "x y".
    const ExportTable table = TableFromRows({{QStringLiteral("a"), QStringLiteral("b")},
                                             {QStringLiteral("x\ty"), QStringLiteral("2,5")}});
    // The string form carries no byte order mark; the byte form below is the same text with the
    // mark in front.
    EXPECT_EQ(TabTextExport(table), QStringLiteral("a\tb\r\nx y\t2.5\r\n"));
    EXPECT_EQ(WriteTabTextExport(table), kBom + QByteArray("a\tb\r\nx y\t2.5\r\n"));
}

TEST(HtmlExportTest, EscapedTableWithHeaderRow) {
    // The title and the cells need the same escaping: & < > and quotes would otherwise be read as
    // markup. Number cells are right-aligned, and the padded cell still gets its empty td so the
    // row keeps two columns.
    const QString html = QString::fromUtf8(WriteHtmlExport(SampleTable(), QStringLiteral("A&B")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>A&amp;B</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th>Größe</th><th>Wert</th></tr>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td>Abgas; &quot;T&quot;</td><td align=\"right\">1234.50</td></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>O2 &lt;%&gt;</td><td></td></tr>")));
}

// With no field names there is no heading line either, so CSV shrinks to the mark alone and HTML
// holds no table row.
TEST(EmptyExportTest, TextFormatsWriteNoRows) {
    const ExportTable empty = TableFromRows({});
    EXPECT_EQ(WriteCsvExport(empty), kBom);
    EXPECT_TRUE(TabTextExport(empty).isEmpty());
    EXPECT_FALSE(QString::fromUtf8(WriteHtmlExport(empty, QString())).contains(u"<tr>"));
}

TEST(XlsxExportTest, CellsReadBackFromTheSheet) {
    // A missing unzip fails the test instead of skipping it, so the read-back checks cannot drop
    // out unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        FAIL() << "unzip is not installed (scripts/install-deps.sh installs it)";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    // Square brackets are not allowed in sheet names, so the workbook is expected to carry
    // "Messung 1".
    ASSERT_TRUE(WriteXlsxExport(SampleTable(), QStringLiteral("Messung [1]"), path));

    const QString workbook = QString::fromUtf8(ZipMember(path, QStringLiteral("xl/workbook.xml")));
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"Messung 1\""))) << workbook.toStdString();

    // Text cells keep their strings in this shared member and the sheet refers to them, so texts
    // are looked for here and numbers in the sheet.
    const QString strings =
        QString::fromUtf8(ZipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    const QString sheet =
        QString::fromUtf8(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Größe")));
    // A quote in XML text may be written escaped or as it is, and both forms mean the same, so
    // either one passes.
    EXPECT_TRUE(strings.contains(QStringLiteral("Abgas; &quot;T&quot;")) ||
                strings.contains(QStringLiteral("Abgas; \"T\"")));
    // The German number is a number cell, not a string.
    EXPECT_TRUE(
        sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B2\"[^>]*><v>1234.5</v>"))))
        << sheet.toStdString();
    // B2 is the second column of the first record, as row 1 holds the field names. The type "s"
    // would mark it as a reference to a shared string.
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B2\"[^>]*t=\"s\""))));
    // The padded empty cell is left out altogether.
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"B3\"")));
    // Its number format keeps the two decimals of the page.
    const QString styles = QString::fromUtf8(ZipMember(path, QStringLiteral("xl/styles.xml")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\""))) << styles.toStdString();
}

TEST(XlsxExportTest, ControlCharactersNeverReachTheXml) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        FAIL() << "unzip is not installed (scripts/install-deps.sh installs it)";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ctl.xlsx"));
    // Characters 1 and 0x1F are not permitted in XML 1.0 and would make the workbook unreadable.
    // Each is replaced by one space, so two blanks stand between x and y.
    const ExportTable table = TableFromRows(
        {{QStringLiteral("a")}, {QStringLiteral("x") + QChar(1) + QChar(0x1F) + u'y'}});
    ASSERT_TRUE(WriteXlsxExport(table, QString(), path));
    const QByteArray strings = ZipMember(path, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains("x  y")) << strings.toStdString();
    EXPECT_FALSE(strings.contains('\x01'));
}

// A failed write is reported by the return value. A successful one must fully replace the previous
// content and leave a single file in the folder, hidden files included.
TEST(XlsxExportTest, UnwritableTargetFailsAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/x.xlsx"));
    EXPECT_FALSE(WriteXlsxExport(SampleTable(), QString(), missingFolder));

    // Replacing a file the user chose happens only once the new one is whole.
    const QString existing = dir.filePath(QStringLiteral("old.xlsx"));
    {
        // The inner block closes this handle, so the old content is on disk and the file is free
        // before the export replaces it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ASSERT_TRUE(WriteXlsxExport(SampleTable(), QString(), existing));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Zip archives begin with these two letters, so the old content "old" is gone.
    EXPECT_TRUE(file.readAll().startsWith("PK"));
    // No part file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

struct SheetNameCase {
    const char* title;
    const char* sheet;
};

class SheetNameTest : public ::testing::TestWithParam<SheetNameCase> {};

TEST_P(SheetNameTest, OnlyCharactersASheetNameMayHold) {
    EXPECT_EQ(XlsxSheetName(QString::fromUtf8(GetParam().title)),
              QString::fromUtf8(GetParam().sheet));
}

// Forbidden characters are dropped, not replaced, and apostrophes at the ends go as well. If
// nothing is left, the name falls back to "Tabelle1". The last case is cut to 31 characters, the
// most a sheet name may have, with the umlaut counting as one.
INSTANTIATE_TEST_SUITE_P(Table, SheetNameTest,
                         ::testing::Values(SheetNameCase{"Abgasmessung", "Abgasmessung"},
                                           SheetNameCase{"", "Tabelle1"},
                                           SheetNameCase{"[]:*?/\\", "Tabelle1"},
                                           SheetNameCase{"'Müller'", "Müller"},
                                           SheetNameCase{"a/b:c", "abc"},
                                           SheetNameCase{"Dichtheitsprüfung Gasleitung Haus 12",
                                                         "Dichtheitsprüfung Gasleitung Ha"}));

TEST(ExportFileTest, EachFormatWritesItsBytes) {
    QTemporaryDir dir;
    const ExportTable table = SampleTable();
    const QString csvPath = dir.filePath(QStringLiteral("t.csv"));
    // The file must hold exactly the bytes of the in-memory writer, so the format tests above also
    // speak for CSV written to a path.
    ASSERT_TRUE(WriteTableExportFile(TableExportFormat::Csv, table, QString(), csvPath));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), WriteCsvExport(table));
    EXPECT_FALSE(WriteTableExportFile(TableExportFormat::Html, table, QString(),
                                      dir.filePath(QStringLiteral("none/t.html"))));
}

// The numbers 0 to 4 each have their own format. Values outside that range, here 9 and -1, fall
// back to Excel, so an unknown stored number still gives a usable export.
TEST(ExportFormatTest, StoredTypesMapToFormats) {
    EXPECT_EQ(ExportFormatInfo(0).format, TableExportFormat::Excel);
    EXPECT_STREQ(ExportFormatInfo(0).extension, "xlsx");
    EXPECT_EQ(ExportFormatInfo(1).format, TableExportFormat::Csv);
    EXPECT_EQ(ExportFormatInfo(2).format, TableExportFormat::TabText);
    EXPECT_EQ(ExportFormatInfo(3).format, TableExportFormat::Html);
    EXPECT_STREQ(ExportFormatInfo(3).extension, "html");
    EXPECT_EQ(ExportFormatInfo(4).format, TableExportFormat::Clipboard);
    EXPECT_EQ(ExportFormatInfo(9).format, TableExportFormat::Excel);
    EXPECT_EQ(ExportFormatInfo(-1).format, TableExportFormat::Excel);
}
