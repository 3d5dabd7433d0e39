/*
 * Follows texts from a PageDocument through collection and row grouping to the finished export
 * table. The documents come either from script lines or from page file bytes read back in, so the
 * stored record layouts are covered along with the drawing commands. Rows are compared as raw
 * strings first. Number conversion is checked on the table, which is built from the same document
 * in a separate call.
 */
#include <gtest/gtest.h>

#include "reports/binary_io.h"
#include "reports/page_document.h"
#include "reports/page_file.h"
#include "reports/page_records.h"
#include "reports/table_export.h"

using namespace quarin::reports;

namespace {

// Texts laid out by script: "XY" positions are tenths of a millimetre inside
// the margins (top margin 20 mm), so "XY00000300" puts a text at y 50.0 mm.
void Lay(PageDocument& doc, std::initializer_list<const char*> lines) {
    for (const char* line : lines)
        doc.RunScriptLine(QString::fromUtf8(line));
}

// Stops before the table is built, so cells still read as they do on the page: "1.234,50" is not
// yet "1234.50".
std::vector<QStringList> RowsOf(const PageDocument& doc) {
    return GroupExportRows(CollectExportTexts(doc));
}

// A page file of the first version: its text records lack the after-flowing
// byte, so a reader that assumed the second layout would lose every text
// after the first.
QByteArray VersionOnePageFile(const std::vector<TextRecord>& texts) {
    QByteArray records;
    // The records are gathered in their own buffer first because their total length has to be
    // written ahead of them.
    for (const TextRecord& text : texts)
        AppendRecord(records, text, RecordLayout::Version1);
    QByteArray file;
    BinaryWriter w(file);
    w.Text(QString::fromLatin1(kPageFileVersion1));
    w.Int32(101);
    w.Text(QStringLiteral("Alt"));
    for (double v : {15.0, 20.0, 15.0, 20.0, 210.0, 297.0})
        w.Double(v);
    // The third value is the number of texts and has to agree with the records appended further
    // down.
    for (std::int32_t v : {1, 1, static_cast<std::int32_t>(texts.size()), 0})
        w.Int32(v);
    w.Int32(102);
    w.Int32(220);
    w.Int32(1);
    w.Int32(10);
    w.Text(QStringLiteral("Arial"));
    w.Text(QString());
    w.Int32(0);
    // Each of these tags is followed by length 0, so no bytes come between one tag and the next.
    for (std::int32_t tag : {310, 311, 312}) {
        w.Int32(tag);
        w.Int32(0);
    }
    w.Int32(313);
    w.Int32(410);
    w.Int32(1);
    w.Int32(420);
    w.LengthAndBytes(records);
    w.Int32(430);
    w.Int32(999);
    return file;
}

}  // namespace

// The first two texts share y 50.0, and the third at 50.4 still joins them. The text at 50.6 lies
// beyond the 0.5 mm tolerance and opens a new row. "O2" returns to y 50.0 but sits after PG, so
// the page change keeps it apart.
TEST(DocumentExportTest, RowsFollowTheTextsOfEveryPage) {
    PageDocument doc;
    Lay(doc, {"TI Bericht", "XY00000300", "TL030Messwert", "TL030Einheit", "XY00000304",
              "TL030zweite Spalte", "XY00000306", "TL030CO2", "TL0301.234,50", "PG", "XY00000300",
              "TL030O2"});
    ASSERT_EQ(doc.PageCount(), 2);
    const std::vector<QStringList> rows = RowsOf(doc);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({"Messwert", "Einheit", "zweite Spalte"}));
    EXPECT_EQ(rows[1], QStringList({"CO2", "1.234,50"}));
    EXPECT_EQ(rows[2], QStringList({"O2"}));

    const ExportTable table = BuildExportTable(doc);
    EXPECT_EQ(table.FieldCount(), 3);
    ASSERT_EQ(table.RecordCount(), 2);
    // The grouping dot goes and the decimal comma becomes a point, while the trailing zero stays.
    EXPECT_EQ(table.records[0][1].text, QStringLiteral("1234.50"));
    EXPECT_TRUE(table.records[0][1].isNumber);
}

// Both documents hold the same three texts, with NL putting "c" on a second line. The drawn one
// places a line between "a" and "b" and ends with a position that receives no text, and neither
// may split or add a row.
TEST(DocumentExportTest, BoxesRulesAndLinesBetweenTextsChangeNothing) {
    PageDocument plain;
    Lay(plain, {"XY00000300", "TL030a", "TL030b", "NL", "TL030c"});
    PageDocument drawn;
    Lay(drawn, {"XY00000300", "RA095009", "TL030a", "LW010", "LL01000400", "TL030b", "RC255",
                "RF020005", "NL", "TL030c", "XY00000800", "LL02000800"});
    drawn.PutRule(RuleDirection::Horizontal, 50);
    drawn.PutRule(RuleDirection::Vertical, 0);
    EXPECT_EQ(RowsOf(drawn), RowsOf(plain));
    // Pins the expected count, since the comparison above would also hold if both sides were
    // empty.
    EXPECT_EQ(RowsOf(plain).size(), 2u);
}

TEST(DocumentExportTest, TemplatesAreNotExported) {
    // The templates only come from page files.
    QByteArray templateRecords;
    TextRecord header;
    header.y = 10;
    header.text = QStringLiteral("Kopfzeile");
    AppendRecord(templateRecords, header, RecordLayout::Version2);
    TextRecord body;
    body.y = 50;
    body.text = QStringLiteral("Inhalt");
    PageDocument source;
    source.AppendToCurrentPage(body);
    QByteArray file = PageFileBytes(source);
    // Put the header into the every-page template: replace "312, length 0".
    QByteArray emptyPart, filledPart;
    BinaryWriter empty(emptyPart);
    empty.Int32(312);
    empty.Int32(0);
    BinaryWriter filled(filledPart);
    filled.Int32(312);
    filled.LengthAndBytes(templateRecords);
    // The search pattern is tag 312 directly followed by a zero length, exactly as an empty part
    // is stored. The replacement is longer, and the read below must accept it with no other byte
    // adjusted.
    const qsizetype at = file.indexOf(emptyPart);
    ASSERT_GE(at, 0);
    file.replace(at, emptyPart.size(), filledPart);

    PageDocument loaded;
    ASSERT_EQ(ReadPageFile(file, loaded), page_file_error::kNone);
    // Proves the patch landed in the template; without this, a header that was never loaded would
    // look like one correctly left out.
    ASSERT_FALSE(loaded.EveryPageTemplate().isEmpty());
    const std::vector<QStringList> rows = RowsOf(loaded);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], QStringList({"Inhalt"}));
}

// The texts at y 40 and 40.3 form the heading row and the one at 45 the single record. Finding
// "Müller" and "12.5" shows that reading went on correctly past the first text.
TEST(DocumentExportTest, VersionOneTextsAreReadInTheirLayout) {
    std::vector<TextRecord> texts(3);
    texts[0].y = 40;
    texts[0].text = QStringLiteral("Kunde");
    texts[1].y = 40.3;
    texts[1].text = QStringLiteral("Müller");
    texts[2].y = 45;
    texts[2].text = QStringLiteral("12,5");
    PageDocument doc;
    ASSERT_EQ(ReadPageFile(VersionOnePageFile(texts), doc), page_file_error::kNone);
    ASSERT_EQ(doc.Layout(), RecordLayout::Version1);
    const ExportTable table = BuildExportTable(doc);
    EXPECT_EQ(table.fieldNames, QStringList({"Kunde", "Müller"}));
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.records[0][0].text, QStringLiteral("12.5"));
}
