/*
 * Runs short templates through RunLines and compares the outcome with exact errors, texts and
 * positions. The tests fill the stored measurement, blocks or company data first, run the lines,
 * and then read the text and picture records back from the document. RunLines returns an empty
 * optional on success, so ASSERT_FALSE around it means that the template ran without an error.
 * Expected x positions are written as the left margin of 15 plus the offset within the line.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "support/temp_home.h"
#include "template_fixture.h"

// The template language line by line: its errors with line and column, the
// value fields, the value list and the event list.
namespace quarin::reports {
namespace {

using test::Row;

class TemplateRunTest : public test::TemplateTest {};

// Odd rows hold 1e308, which already overflows a double when multiplied by ten; even rows hold a
// number below the range of a 64-bit integer, written with a decimal comma.
std::vector<records::ValueRow> ExtremeRows() {
    std::vector<records::ValueRow> rows;
    for (int nr = 1; nr <= 30; ++nr)
        rows.push_back(
            Row(nr, QStringLiteral("W"),
                nr % 2 ? QStringLiteral("1e308") : QStringLiteral("-99999999999999999999,5")));
    return rows;
}

struct ErrorCase {
    QStringList lines;
    TemplateError expected;
};

TEST_F(TemplateRunTest, ErrorsNameTheLineTheColumnAndTheFault) {
    // Row 3 has to exist so that "DIFF 3 9 1" fails on ID 9 and not already on ID 3.
    stored.values = {Row(3, QStringLiteral("T-Abgas"), QStringLiteral("150,3"))};
    const ErrorCase cases[] = {
        {{QStringLiteral("TEXT X 10 'a'")}, {1, 8, QStringLiteral("L, R or C required")}},
        {{QStringLiteral("TEXT L 201 'a'")}, {1, 11, QStringLiteral("Length 1..200 required")}},
        {{QStringLiteral("  ; Kommentar"), QString(), QStringLiteral("FOO 1")},
         {3, 5, QStringLiteral("Unknown Command")}},
        {{QStringLiteral("M1.5 X 10")}, {1, 8, QStringLiteral("L,R or C required")}},
        {{QStringLiteral("M1.5 L 0")}, {1, 9, QStringLiteral("Length 1..200 required")}},
        {{QStringLiteral("M2.3 L 201")}, {1, 11, QStringLiteral("Length 1..200 required")}},
        {{QStringLiteral("M1.100 L 10")}, {1, 8, QStringLiteral("1 .. 99 required")}},
        {{QStringLiteral("M3.5 L 10")}, {1, 6, QStringLiteral("M1 or M2 required")}},
        {{QStringLiteral("M1 L 10")}, {1, 4, QStringLiteral("\".\" missing")}},
        {{QStringLiteral("T2.0 L 10")}, {1, 6, QStringLiteral("1 .. 99 required")}},
        {{QStringLiteral("E2.100 L 10")}, {1, 8, QStringLiteral("1 .. 99 required")}},
        {{QStringLiteral("WLIN.0")}, {1, 7, QStringLiteral("1 .. 99 required")}},
        {{QStringLiteral("DIFF 3 4 11 L 10")}, {1, 12, QStringLiteral("0 .. 10 required")}},
        {{QStringLiteral("DIFF 3 9 1 L 10")}, {1, 16, QStringLiteral("ID 9 not found")}},
        {{QStringLiteral("DIFF 0 3 1 L 10")}, {1, 9, QStringLiteral("1 .. 99 required")}},
        {{QStringLiteral("F.LOGO 0 10")},
         {1, 12, QStringLiteral("Form \"f.logo [width] [height]\" required")}},
        {{QStringLiteral("F.FOO L 10")}, {1, 7, QStringLiteral("Invalid command F.FOO")}},
        {{QStringLiteral("PICTURE 10 10")},
         {1, 14, QStringLiteral("\"Form Picture 'Filename' width height\" required")}},
        {{QStringLiteral("MPICTURE 5 10 10")},
         {1, 17, QStringLiteral("\"Form MPicture number width height\" required")}},
        {{QStringLiteral("MDIAG 20 30 0")}, {1, 14, QStringLiteral("N must in 1..3")}},
        {{QStringLiteral("TDIAG 20 0")}, {1, 11, QStringLiteral("Top = 0 not allowed")}},
        {{QStringLiteral("MLIST2 20 0")}, {1, 12, QStringLiteral("Top = 0 not allowed")}},
    };
    for (const ErrorCase& c : cases) {
        doc.ResetDocument();
        // Comparing the optional with a plain TemplateError also fails when no error came back.
        // The joined lines in the failure output tell which case it was.
        EXPECT_EQ(RunLines(c.lines), c.expected) << c.lines.join(u'|').toStdString();
    }
}

// Line and column come first in the braces, and a bare carriage return separates the two parts of
// the message.
TEST_F(TemplateRunTest, TheMessageShowsLineAndColumnAboveTheError) {
    EXPECT_EQ((TemplateError{4, 12, QStringLiteral("Unknown Command")}).Message(),
              QStringLiteral("Line 4, Col 12\rError: Unknown Command"));
}

TEST_F(TemplateRunTest, NothingIsLaidOutAfterTheFailingLine) {
    const auto error = RunLines({QStringLiteral("TEXT L 20 'vorher'"), QStringLiteral("NL"),
                                 QStringLiteral("BOGUS"), QStringLiteral("TEXT L 20 'nachher'")});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 3);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("vorher")});
}

// The lower-case command shows that case does not matter. The cursor moves by the width of the
// field and not of the text, so the fields start at 15, 15 + 30 and 15 + 30 + 40. The x of the
// right-aligned field is expected at the field's left edge all the same.
TEST_F(TemplateRunTest, TextFieldsTranslateKeysAndAdvanceTheCursor) {
    texts.Set(QStringLiteral("Report_common"), QStringLiteral("@KUNDE"),
              QStringLiteral("Customer"));
    ASSERT_FALSE(RunLines({QStringLiteral("text l 30 '@KUNDE'"), QStringLiteral("TEXT R 40 'x'"),
                           QStringLiteral("TEXT L 0 'frei'")}));
    const auto records = test::RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].text, QStringLiteral("Customer"));
    EXPECT_DOUBLE_EQ(records[1].x, 15 + 30);
    EXPECT_DOUBLE_EQ(records[2].x, 15 + 70);
    // Length 0: a field as wide as its text plus 0.5 mm.
    EXPECT_GT(records[2].width, 0.5);
    EXPECT_LT(records[2].width, 10);
}

// Tel is left unset, so four fields give three records and the fax is records[1]. A filled number
// gets its prefix from the command: "0711 99" becomes "Fax 0711 99".
TEST_F(TemplateRunTest, CompanyFieldsLeaveOutMissingPhoneNumbers) {
    company.Name1 = QStringLiteral("Heizungsbau Maier");
    company.Plz = QStringLiteral("70565");
    company.Ort = QStringLiteral("Stuttgart");
    company.Fax = QStringLiteral("0711 99");
    ASSERT_FALSE(RunLines({QStringLiteral("F.NAME1 L 60"), QStringLiteral("F.TEL L 40"),
                           QStringLiteral("F.FAX L 40"), QStringLiteral("F.PLZORT L 60")}));
    const auto records = test::RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].text, QStringLiteral("Fax 0711 99"));
    // Nothing is written for the phone, so the cursor stays where it was.
    EXPECT_DOUBLE_EQ(records[1].x, 15 + 60);
    EXPECT_EQ(records[2].text, QStringLiteral("70565 Stuttgart"));
}

TEST_F(TemplateRunTest, MeasurementFieldsByNameIgnoringCaseAndByNumber) {
    stored.values = {Row(10, QStringLiteral("Sonde"), QStringLiteral("S12"))};
    stored.row.Zeit = QDateTime(QDate(2026, 3, 5), QTime(10, 1, 30));
    ASSERT_FALSE(RunLines({QStringLiteral("M1.kname L 40"), QStringLiteral("M1.KPLZ L 40"),
                           QStringLiteral("M1.2 L 40"), QStringLiteral("M1.7 L 40"),
                           QStringLiteral("M1.30 L 40"), QStringLiteral("M1.50 L 40"),
                           QStringLiteral("M1.SERNR MUL 2 1 L 40")}));
    EXPECT_EQ(Texts(),
              (QStringList{QStringLiteral("Andrea Köhler"), QStringLiteral("70565"),
                           QStringLiteral("05.03.2026 10:01"), QStringLiteral("70565 Stuttgart"),
                           QStringLiteral("8000-50233/S12"), QStringLiteral("?"),
                           QStringLiteral("16000,0")}));
}

// Values in h or min are written as durations, with the leading part padded to two characters:
// 2,25 h is " 2:15", and 1,999 h is 119.94 minutes, rounded to " 2:00". High numbers count back
// from the end of the list: 99 is the last row, whatever its Nr, and 93 is the seventh from the
// end, which is the first of these seven rows. No row answers to 17, so seven fields leave six
// texts.
TEST_F(TemplateRunTest, ValueRowsByNumberFromTheEndAsDurationsAndMultiplied) {
    stored.values = {Row(1, QStringLiteral("Dauer"), QStringLiteral("2,25"), QStringLiteral("h")),
                     Row(2, QStringLiteral("Zeit"), QStringLiteral("1,999"), QStringLiteral("h")),
                     Row(3, QStringLiteral("Halt"), QStringLiteral("1,5"), QStringLiteral("min")),
                     Row(4, QStringLiteral("VGI"), QStringLiteral("1,234")),
                     Row(5, QStringLiteral("a"), QStringLiteral("5")),
                     Row(6, QStringLiteral("b"), QStringLiteral("6")),
                     Row(40, QStringLiteral("Letzte"), QStringLiteral("9,9"))};
    ASSERT_FALSE(RunLines({QStringLiteral("M2.1 R 20"), QStringLiteral("M2.2 R 20"),
                           QStringLiteral("M2.3 R 20"), QStringLiteral("M2.4 MUL 1000 0 R 20"),
                           QStringLiteral("M2.99 R 20"), QStringLiteral("M2.93 R 20"),
                           QStringLiteral("M2.17 R 20")}));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral(" 2:15"), QStringLiteral(" 2:00"),
                                    QStringLiteral(" 1:30"), QStringLiteral("1234"),
                                    QStringLiteral("9,9"), QStringLiteral(" 2:15")}));
}

// Seven fields give six texts, so one of the four fields without content writes no record, while
// two others write a record with an empty text. Row 4 has no unit at all, unlike a row whose unit
// is merely empty.
TEST_F(TemplateRunTest, LabelValueAndUnitOfARowAndWhatAMissingRowWrites) {
    stored.values = {
        Row(3, QStringLiteral("T-Abgas"), QStringLiteral("150,3"), QStringLiteral("°C")),
        Row(4, QStringLiteral("Rußzahl"), QStringLiteral("0,5"), std::nullopt)};
    ASSERT_FALSE(RunLines({QStringLiteral("B2.3 L 30"), QStringLiteral("T2.3 R 20"),
                           QStringLiteral("E2.3 L 10"), QStringLiteral("E2.4 L 10"),
                           QStringLiteral("T2.77 R 20"), QStringLiteral("B2.77 L 20"),
                           QStringLiteral("E2.77 L 10")}));
    EXPECT_EQ(Texts(),
              (QStringList{QStringLiteral("T-Abgas"), QStringLiteral("150,3"), QStringLiteral("°C"),
                           QString(), QString(), QStringLiteral("?")}));
}

// The second row is subtracted from the first, and the third number sets the decimals: 12,5 - 10,2
// with 1 gives "2,3", and the reverse with 2 gives "-2,30".
TEST_F(TemplateRunTest, DifferenceOfTwoRowsWithDecimalComma) {
    stored.values = {Row(3, QStringLiteral("a"), QStringLiteral("12,5")),
                     Row(4, QStringLiteral("b"), QStringLiteral("10,2"))};
    ASSERT_FALSE(RunLines({QStringLiteral("DIFF 3 4 1 R 20"), QStringLiteral("DIFF 4 3 2 R 20")}));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("2,3"), QStringLiteral("-2,30")}));
}

// WLIN.57 finds no row and adds nothing, so all six texts belong to row 58. That row was made with
// an empty unit, which means that "ppm" comes from the command and not from the data.
TEST_F(TemplateRunTest, NoxLineOnlyWhenTheRowExists) {
    stored.values = {Row(58, QStringLiteral("NOx-3"), QStringLiteral("37"))};
    ASSERT_FALSE(RunLines({QStringLiteral("WLIN.57"), QStringLiteral("WLIN.58")}));
    EXPECT_EQ(Texts(),
              (QStringList{QStringLiteral("NOx-3"), QStringLiteral("-"), QStringLiteral("-"),
                           QStringLiteral("-"), QStringLiteral("37"), QStringLiteral("ppm")}));
}

// The value of each row equals its number, and each row has a unit, so a value list writes three
// texts per row.
std::vector<records::ValueRow> NumberedRows(int count) {
    std::vector<records::ValueRow> rows;
    for (int nr = 1; nr <= count; ++nr)
        rows.push_back(Row(nr, QStringLiteral("Wert %1").arg(nr), QString::number(nr),
                           QStringLiteral("mbar")));
    return rows;
}

// Distance between the first two rows of a value list.
double RowPitch(const PageDocument& doc) {
    // Records 0 and 3 are the labels of the first two rows. This holds only while each row writes
    // label, value and unit and at least two rows are printed; with fewer records the index runs
    // past the end.
    const auto records = test::RecordsOfKind<TextRecord>(doc, 0);
    return records[3].y - records[0].y;
}

TEST_F(TemplateRunTest, ValueListSpacingShrinksForLongLists) {
    struct Case {
        int rows;
        int spacing;
        double pitch;
    };
    // The fourth RDF number is the wanted spacing, added to the height of a line. Ten rows keep 3;
    // twelve rows keep 1 but lower 3 to 2; sixteen rows lower even 1 to 0.
    const Case cases[] = {{10, 3, test::kLine10 + 3},
                          {12, 1, test::kLine10 + 1},
                          {12, 3, test::kLine10 + 2},
                          {16, 1, test::kLine10}};
    for (const Case& c : cases) {
        doc.ResetDocument();
        stored.values = NumberedRows(c.rows);
        ASSERT_FALSE(RunLines({QStringLiteral("RDF 60 20 15 %1 0").arg(c.spacing)}));
        EXPECT_NEAR(RowPitch(doc), c.pitch, 1e-9) << c.rows << " rows, spacing " << c.spacing;
    }
}

// "---" and "-" count as empty values, while "-3" is a real number and must stay. The last RDF
// number decides about the empty ones.
TEST_F(TemplateRunTest, ValueListLeavesOutUnprintedRowsAndEmptyValuesUnlessAsked) {
    records::ValueRow hidden = Row(2, QStringLiteral("intern"), QStringLiteral("7"));
    hidden.Drucken = false;
    stored.values = {Row(1, QStringLiteral("O2"), QStringLiteral("4,5"), QStringLiteral("V%")),
                     hidden, Row(3, QStringLiteral("CO"), QStringLiteral("---")),
                     Row(4, QStringLiteral("NO"), QStringLiteral("-")),
                     Row(5, QStringLiteral("Zug"), QStringLiteral("-3"), QStringLiteral("Pa"))};
    ASSERT_FALSE(RunLines({QStringLiteral("RDF 60 20 15 0 0")}));
    EXPECT_EQ(Texts(),
              (QStringList{QStringLiteral("O2"), QStringLiteral("4,5"), QStringLiteral("V%"),
                           QStringLiteral("Zug"), QStringLiteral("-3"), QStringLiteral("Pa")}));
    doc.ResetDocument();
    ASSERT_FALSE(RunLines({QStringLiteral("RDF 60 20 15 0 1")}));
    // Four rows with three texts each: rows 3 and 4 now appear and their empty units are written
    // as empty texts. Row 2 stays out because Drucken is false, which the flag does not override.
    EXPECT_EQ(Texts().size(), 12);
    EXPECT_TRUE(Texts().contains(QStringLiteral("---")));
    EXPECT_FALSE(Texts().contains(QStringLiteral("intern")));

    doc.ResetDocument();
    // With a second width of 0 the list writes nothing, even when empty values are asked for.
    ASSERT_FALSE(RunLines({QStringLiteral("RDF 60 0 15 0 1")}));
    EXPECT_TRUE(Texts().isEmpty());
}

// RDFS takes the first row, the last row and the column before the numbers of RDF. Rows 3 to 4 are
// inclusive, which gives two rows of three texts. The second row starts at the column again and
// not at the left margin.
TEST_F(TemplateRunTest, RestrictedValueListTakesItsRowsAtItsColumn) {
    stored.values = NumberedRows(6);
    ASSERT_FALSE(RunLines({QStringLiteral("RDFS 3 4 50 60 20 15 0 0")}));
    const auto records = test::RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(records.size(), 6U);
    EXPECT_EQ(records[0].text, QStringLiteral("Wert 3"));
    EXPECT_EQ(records[3].text, QStringLiteral("Wert 4"));
    EXPECT_DOUBLE_EQ(records[3].x, 15 + 50);
}

// Builds one event in right-aligned columns of 3, 8, 7 and 8 characters. A longer value is not cut
// and would push the columns behind it to the right.
QString EventLine(int n, const QString& time, const QString& pressure, int seconds) {
    return QStringLiteral("%1%2%3%4").arg(n, 3).arg(time, 8).arg(pressure, 7).arg(seconds, 8);
}

TEST_F(TemplateRunTest, EventTableBreaksThePageAfterFifteenEvents) {
    // Seven lines come before the first event; the last of them holds the headings of the four
    // columns.
    QStringList block = {QStringLiteral("Values    : 20"),
                         QStringLiteral("Duration  : 600"),
                         QStringLiteral("Decimal   : 1"),
                         QStringLiteral("Units     : mbar"),
                         QStringLiteral("x"),
                         QStringLiteral("mbar"),
                         QStringLiteral("N Zeit P Dauer")};
    // The time is padded with a zero, so event 1 is at "10:01", and its duration is 1 * 10
    // seconds.
    for (int n = 1; n <= 20; ++n)
        block.append(EventLine(n, QStringLiteral("10:%1").arg(n, 2, 10, QChar(u'0')),
                               QStringLiteral("21,5"), n * 10));
    stored.row.tStrings = block.join(QStringLiteral("\r\n"));
    // Heading words are looked up as upper-case keys with a leading @. Only Zeit gets a
    // translation here, so Dauer shows up as its key "@DAUER", while N and P are written as they
    // are.
    texts.Set(QStringLiteral("FormGer"), QStringLiteral("@ZEIT"), QStringLiteral("Time"));
    ASSERT_FALSE(RunLines({QStringLiteral("MLIST2 20 30")}));
    ASSERT_EQ(doc.PageCount(), 2);
    const QStringList first = Texts(0);
    EXPECT_EQ(first.mid(0, 4), (QStringList{QStringLiteral("N"), QStringLiteral("Time"),
                                            QStringLiteral("P"), QStringLiteral("@DAUER")}));
    // Four headings and fifteen events of four texts each. The events also gain their units:
    // "21,5" becomes "21,5 mbar" and 10 becomes "10 s".
    EXPECT_EQ(first.size(), 4 + 15 * 4);
    EXPECT_EQ(first.mid(4, 4), (QStringList{QStringLiteral("1"), QStringLiteral("10:01"),
                                            QStringLiteral("21,5 mbar"), QStringLiteral("10 s")}));
    const auto second = test::RecordsOfKind<TextRecord>(doc, 1);
    // The heading is written again above the remaining 20 - 15 = 5 events.
    ASSERT_EQ(second.size(), 4U + 5 * 4);
    // The repeated heading starts at the left margin, 10 mm below the top margin.
    EXPECT_DOUBLE_EQ(second[0].x, 15);
    EXPECT_DOUBLE_EQ(second[0].y, 20 + 10);
    EXPECT_EQ(second[4].text, QStringLiteral("16"));
    // Unlike the repeated heading, the events keep the column 20 given in the command.
    EXPECT_DOUBLE_EQ(second[4].x, 15 + 20);
}

// Two lines are too few to reach the headings or an event. That is not a template error; the list
// is just left out.
TEST_F(TemplateRunTest, EventListWritesNothingForAShortBlock) {
    stored.row.tStrings = QStringLiteral("Values    : 0\r\nDuration  : 0");
    ASSERT_FALSE(RunLines({QStringLiteral("MLIST 20 30")}));
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(TemplateRunTest, BlocksAreInsertedAndTheirLinesCount) {
    blocks.address = QStringLiteral("TEXT L 20 'Kunde'\r\nNL");
    const auto error =
        RunLines({QStringLiteral("ADDRESS"), QStringLiteral("ADDRESS"), QStringLiteral("BOGUS")});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 7);
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Kunde"), QStringLiteral("Kunde")}));
}

TEST_F(TemplateRunTest, ABlockThatInsertsItselfIsRefused) {
    blocks.address = QStringLiteral("TEXT L 20 'a'\r\nADDRESS");
    EXPECT_EQ(RunLines({QStringLiteral("ADDRESS")}),
              (TemplateError{3, 8, QStringLiteral("Block ADDRESS inserts itself")}));
    doc.ResetDocument();
    blocks.address = QStringLiteral("FOOT");
    blocks.foot = QStringLiteral("ADDRESS");
    EXPECT_EQ(RunLines({QStringLiteral("FOOT")}),
              (TemplateError{3, 5, QStringLiteral("Block FOOT inserts itself")}));
}

TEST_F(TemplateRunTest, EndOnNoPictureStopsWithoutAMessageWhenThereIsNoPhoto) {
    quarin::test::TempHome home;
    // The folder has to end with a slash, because the file name is put directly behind it.
    picturesFolder = home.Path() + u'/';
    const QStringList lines = {QStringLiteral("TEXT L 20 'a'"), QStringLiteral("ENDONNOPICTURE"),
                               QStringLiteral("MPICTURE 2 40 30"), QStringLiteral("TEXT L 20 'b'")};
    EXPECT_FALSE(RunLines(lines));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("a")});

    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    // A photo is named after the measurement number, then "_P" and the picture number. It must be
    // number 2 to match the MPICTURE line, and the measurement number is the one set by the
    // fixture.
    ASSERT_TRUE(photo.save(picturesFolder + QStringLiteral("H4022603051001005023_P2.jpg")));
    // The "a" of the first run would otherwise still be in the document and be counted again.
    doc.ResetDocument();
    EXPECT_FALSE(RunLines(lines));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(test::RecordsOfKind<PictureRecord>(doc, 0).size(), 1U);
}

// The photo really exists one level above the pictures folder, where "pics/../x_P1.jpg" leads. The
// missing picture therefore shows that the number was refused and not that the file was absent.
// The refusal is silent: the template runs on without an error.
TEST_F(TemplateRunTest, AMeasurementNumberThatLeavesThePicturesFolderReadsNoPhoto) {
    quarin::test::TempHome home;
    // The folder must exist, or the path through ".." might fail to open for that reason alone and
    // the test would prove nothing.
    QDir(home.Path()).mkpath(QStringLiteral("pics"));
    picturesFolder = home.Path() + QStringLiteral("/pics/");
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    ASSERT_TRUE(photo.save(home.Path() + QStringLiteral("/x_P1.jpg")));
    stored.row.Messnr = QStringLiteral("../x");
    EXPECT_FALSE(RunLines({QStringLiteral("MPICTURE 1 40 30")}));
    EXPECT_TRUE(test::RecordsOfKind<PictureRecord>(doc, 0).empty());
}

// The line breaks behind a space, and that space stays at the end of the first part, so both parts
// joined give the whole name again.
TEST_F(TemplateRunTest, LongTypeNamesWrapAtWordsAndContinueAtTheColumn) {
    stored.row.Typname = QStringLiteral(
        "Brennwertkessel mit modulierendem Gebläsebrenner und integrierter Regelung, "
        "Baureihe 2016 (Erdgas E)");
    ASSERT_FALSE(RunLines({QStringLiteral("XPOS 30"), QStringLiteral("M1.12 L 150"),
                           QStringLiteral("TEXT L 10 'x'")}));
    const auto records = test::RecordsOfKind<TextRecord>(doc, 0);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_TRUE(records[0].text.endsWith(u' '));
    EXPECT_EQ(records[0].text + records[1].text, stored.row.Typname);
    EXPECT_DOUBLE_EQ(records[1].x, 15 + 30);
    EXPECT_GT(records[1].y, records[0].y);
    // After a wrapped field the cursor is back at the column set by XPOS, not 150 further right as
    // after a field that fits on one line.
    EXPECT_DOUBLE_EQ(records[2].x, 15 + 30);
}

// Combines numbers beyond the int range, such as 99999999999, with large ones that still fit, such
// as 2000000000, and runs the diagrams on the extreme rows and an unset tStrings. Only a run
// without an error and a document with at least one page are checked; where things land is left
// open.
TEST_F(TemplateRunTest, ExtremeNumbersInATemplateStayHarmless) {
    stored.values = ExtremeRows();
    EXPECT_FALSE(
        RunLines({QStringLiteral("SIZE 1000000000 'B'"), QStringLiteral("TEXT L 10 'a'"),
                  QStringLiteral("XPOS -99999999999"), QStringLiteral("NL"),
                  QStringLiteral("LINEH 99999999999"), QStringLiteral("TDIAG 1 1 2000000000"),
                  QStringLiteral("MDIAG 1 1 3 1000000 1000000"), QStringLiteral("UDIAG 1 1"),
                  QStringLiteral("PDIAG 1 1"), QStringLiteral("T2DIAG 1 1"),
                  QStringLiteral("P3DIAG 1 1 99999999999")}));
    EXPECT_GE(doc.PageCount(), 1);
}

}  // namespace
}  // namespace quarin::reports
