/*
 * Checks the steps between positioned page texts and an export table, without any document behind
 * them. Pages of texts with a y position are grouped into rows, a cell text is judged to be a
 * German number or plain text, and rows become field names and padded records. The first two steps
 * run from case tables, so a new rule is added as one more entry. The last is checked with small
 * hand-made row lists.
 */
#include <gtest/gtest.h>

#include "reports/table_export.h"

using namespace quarin::reports;

namespace {

// Decodes the literals as UTF-8, so umlauts in a cell survive.
QStringList Row(std::initializer_list<const char*> cells) {
    QStringList row;
    for (const char* cell : cells)
        row.append(QString::fromUtf8(cell));
    return row;
}

}  // namespace

// --- row grouping -------------------------------------------------------

struct GroupingCase {
    // Serves in failure messages and, after clean-up, as the test name, so it has to stay unique
    // once punctuation and spaces have become underscores.
    const char* name;
    // Each page is a list of texts in page order, given as y in millimetres and the text.
    std::vector<ExportPage> pages;
    std::vector<QStringList> rows;
};

class RowGroupingTest : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(RowGroupingTest, TextsOnOneLineFormOneRow) {
    const std::vector<QStringList> rows = GroupExportRows(GetParam().pages);
    // Must stop the test on a mismatch, because the loop below indexes the expected rows by the
    // actual count.
    ASSERT_EQ(rows.size(), GetParam().rows.size()) << GetParam().name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], GetParam().rows[i]) << GetParam().name << " row " << i;
    }
}

// The limit of 0.5 mm works in both directions: 39.4 after 40.0 splits just as a text further down
// would. In the drift case 30.8 is only 0.4 from its neighbour but 0.8 from the row's first text,
// so it starts a new row.
INSTANTIATE_TEST_SUITE_P(
    Table, RowGroupingTest,
    ::testing::Values(
        GroupingCase{"empty document", {ExportPage{}}, {}},
        // 50.4 is within 0.5 mm of the row's 50.0; 50.6 is not.
        GroupingCase{
            "tolerance", {{{50.0, "a"}, {50.4, "b"}, {50.6, "c"}}}, {Row({"a", "b"}), Row({"c"})}},
        GroupingCase{
            "exactly half a millimetre stays", {{{20.1, "a"}, {20.6, "b"}}}, {Row({"a", "b"})}},
        // The row keeps the y of its first text: a slow drift still splits.
        GroupingCase{"drift measured from the row start",
                     {{{30.0, "a"}, {30.4, "b"}, {30.8, "c"}}},
                     {Row({"a", "b"}), Row({"c"})}},
        GroupingCase{"a text above the row also splits",
                     {{{40.0, "a"}, {39.4, "b"}}},
                     {Row({"a"}), Row({"b"})}},
        GroupingCase{"page end ends the row",
                     {{{60.0, "p1a"}, {60.0, "p1b"}}, {{60.0, "p2a"}}},
                     {Row({"p1a", "p1b"}), Row({"p2a"})}},
        GroupingCase{"an empty page adds no row",
                     {{{10.0, "a"}}, {}, {{10.0, "b"}}},
                     {Row({"a"}), Row({"b"})}},
        GroupingCase{"empty texts are cells", {{{10.0, ""}, {10.0, "x"}}}, {Row({"", "x"})}}),
    [](const auto& param_info) {
        // GoogleTest accepts only letters, digits and underscores here, so "page end ends the row"
        // becomes "page_end_ends_the_row".
        std::string name = param_info.param.name;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold for non-ASCII bytes.
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

// --- number rule ----------------------------------------------------------

struct NumberCase {
    const char* text;
    bool isNumber;
    const char* exported;  // what text formats write
    // Compared only when isNumber is true; the rejected cases carry 0 as a filler.
    double value;
    // Digits after the decimal comma, counted as written: "1.234,50" has 2 although its value is
    // 1234.5.
    int decimals;
};

class NumberRuleTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRuleTest, GermanNumbersBecomePlainNumbers) {
    const NumberCase& c = GetParam();
    const ExportCell cell = MakeExportCell(QString::fromUtf8(c.text));
    EXPECT_EQ(cell.isNumber, c.isNumber) << c.text;
    // Checked for rejected texts too, which must come out unchanged: "12.5" stays "12.5" and is
    // not taken for a decimal number.
    EXPECT_EQ(cell.text, QString::fromUtf8(c.exported)) << c.text;
    if (c.isNumber) {
        EXPECT_DOUBLE_EQ(cell.number, c.value) << c.text;
        EXPECT_EQ(cell.decimals, c.decimals) << c.text;
    }
}

// A dot is accepted only as a thousands mark with three digits after it, so "1.234" is 1234 while
// "1.23" and "1.2345" remain text. The digits ahead of the first dot may be more than three, as
// "12345.678" shows. One comma may follow, and a dot after it rejects the text. Signs without
// digits, inner minus signs, leading blanks and units also leave the text as it is, which keeps
// dates such as "21.12.2026" intact.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberRuleTest,
    ::testing::Values(
        NumberCase{"1.234,50", true, "1234.50", 1234.5, 2}, NumberCase{"12.5", false, "12.5", 0, 0},
        NumberCase{"1.23", false, "1.23", 0, 0}, NumberCase{"1.2345", false, "1.2345", 0, 0},
        NumberCase{"1.234", true, "1234", 1234, 0},
        NumberCase{"1.234.567,8", true, "1234567.8", 1234567.8, 1},
        NumberCase{"12345.678", true, "12345678", 12345678, 0},
        NumberCase{"-3,25", true, "-3.25", -3.25, 2}, NumberCase{"-1.000", true, "-1000", -1000, 0},
        NumberCase{"0", true, "0", 0, 0}, NumberCase{"4,1", true, "4.1", 4.1, 1},
        NumberCase{"1.234.56", false, "1.234.56", 0, 0},
        NumberCase{"1..234", false, "1..234", 0, 0}, NumberCase{".234", false, ".234", 0, 0},
        NumberCase{"1.234,5.000", false, "1.234,5.000", 0, 0},
        NumberCase{"1,2,3", false, "1,2,3", 0, 0}, NumberCase{",", false, ",", 0, 0},
        NumberCase{"-", false, "-", 0, 0}, NumberCase{"---", false, "---", 0, 0},
        NumberCase{"", false, "", 0, 0}, NumberCase{"12 mbar", false, "12 mbar", 0, 0},
        NumberCase{"1-2", false, "1-2", 0, 0}, NumberCase{" 12", false, " 12", 0, 0},
        NumberCase{"21.12.2026", false, "21.12.2026", 0, 0}));

// --- table shape ----------------------------------------------------------

TEST(ExportTableTest, FirstRowNamesTheFieldsAndShortRowsArePadded) {
    // The widest row sets the field count, here the three cells of the CO2 row. The heading row
    // gains one empty name and the O2 row two empty cells, so every record can be indexed up to
    // the field count.
    const ExportTable table =
        TableFromRows({Row({"Wert", "Einheit"}), Row({"CO2", "9,5", "%"}), Row({"O2"})});
    ASSERT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.fieldNames, Row({"Wert", "Einheit", ""}));
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.records[0][0].text, QStringLiteral("CO2"));
    EXPECT_FALSE(table.records[0][0].isNumber);
    EXPECT_TRUE(table.records[0][1].isNumber);
    EXPECT_EQ(table.records[0][1].text, QStringLiteral("9.5"));
    EXPECT_EQ(table.records[0][2].text, QStringLiteral("%"));
    // Guards the index accesses below, which reach the two padded cells.
    ASSERT_EQ(table.records[1].size(), 3u);
    EXPECT_EQ(table.records[1][0].text, QStringLiteral("O2"));
    EXPECT_TRUE(table.records[1][1].text.isEmpty());
    EXPECT_TRUE(table.records[1][2].text.isEmpty());
}

// The same text stands in both rows to show that conversion depends on the position: as a heading
// it keeps its German form, as a record cell it is converted.
TEST(ExportTableTest, FieldNamesAreNotReadAsNumbers) {
    const ExportTable table = TableFromRows({Row({"1.234,50"}), Row({"1.234,50"})});
    EXPECT_EQ(table.fieldNames.front(), QStringLiteral("1.234,50"));
    EXPECT_EQ(table.records[0][0].text, QStringLiteral("1234.50"));
}

// Covers the two smallest inputs. Without rows there is not even a heading, while one row already
// gives two fields.
TEST(ExportTableTest, NoRowsGiveAnEmptyTable) {
    const ExportTable table = TableFromRows({});
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.RecordCount(), 0);
    // A single row is all field names and no record.
    const ExportTable header = TableFromRows({Row({"a", "b"})});
    EXPECT_EQ(header.FieldCount(), 2);
    EXPECT_EQ(header.RecordCount(), 0);
}
