/*
 * Tests CsvReader and CsvWriter against fixed texts and bytes, and against each other. Fields
 * splits one line with the reader and Line builds one with the writer, so a case can compare the
 * written form and then read it back. Reading follows a fixed order: load a text or file, select a
 * line with ReadLine, then take its fields from left to right with the Next methods.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"

namespace quarin::exchange {
namespace {

// FieldCount gives the number of fields in the selected line, and NextText moves on by itself, so
// i only counts the calls.
QStringList Fields(const QString& line, QChar separator = u';') {
    CsvReader reader(separator);
    reader.LoadText(line);
    reader.ReadLine(0);
    QStringList fields;
    for (int i = 0; i < reader.FieldCount(); ++i)
        fields.push_back(reader.NextText());
    return fields;
}

QString Line(QChar separator, bool quoting, const QStringList& texts) {
    CsvWriter writer(separator, quoting);
    for (const QString& text : texts)
        writer.AddText(text);
    // EndLine completes the row, so Lines is read only after it.
    writer.EndLine();
    return writer.Lines().front();
}

TEST(CsvReaderTest, SplitsFieldsWithQuotesAndLineBreakMarks) {
    struct Case {
        const char* line;
        QStringList fields;
    };
    // A bar followed by a space stands for CR LF, and a bar alone for CR. A line with one
    // separator has two fields even if both are empty.
    const Case cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"a;\"b;c\";d", {"a", "b;c", "d"}},
        // A doubled quote inside quotes is one quote of the value.
        {"\"Gasthof \"\"Zur Post\"\"\";x", {"Gasthof \"Zur Post\"", "x"}},
        // Files of older writers leave inner quotes undoubled: they vanish.
        {"\"Gasthof \"Zur Post\"\";x", {"Gasthof Zur Post", "x"}},
        {"Erdgeschoss| links;2", {"Erdgeschoss\r\nlinks", "2"}},
        {"Keller|Nord", {"Keller\rNord"}},
        {";", {"", ""}},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const QString& f : c.fields)
            expected.push_back(f);
        EXPECT_EQ(Fields(QString::fromUtf8(c.line)), expected) << c.line;
    }
    EXPECT_EQ(Fields(QStringLiteral("a,\"1,5\",b"), u','),
              (QStringList{QStringLiteral("a"), QStringLiteral("1,5"), QStringLiteral("b")}));
    EXPECT_EQ(Fields(QStringLiteral("a\tb c\td"), u'\t'),
              (QStringList{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")}));
}

// One reader goes through all the problems in turn. Loading and selecting report failure by
// returning false and adding a message, and a later successful load makes the reader usable again.
TEST(CsvReaderTest, ProblemsAreMessagesNotFailures) {
    CsvReader reader;
    EXPECT_FALSE(reader.LoadFile(QStringLiteral("/nonexistent/kunden.csv")));
    EXPECT_EQ(reader.GetStatus(), CsvReader::SourceMissing);
    EXPECT_EQ(reader.Messages().back(),
              QStringLiteral("Datei /nonexistent/kunden.csv nicht gefunden !"));
    EXPECT_EQ(reader.LineCount(), 0);

    EXPECT_FALSE(reader.LoadText(QString()));
    EXPECT_EQ(reader.Messages().back(), QStringLiteral("Clipboard enthält keine Textdatei"));

    // The final CR LF ends the second line and does not start a third. Line numbers count from 0,
    // so 2 is the first one past the end.
    ASSERT_TRUE(reader.LoadText(QStringLiteral("1;2,5\r\nx\r\n")));
    EXPECT_EQ(reader.LineCount(), 2);
    EXPECT_FALSE(reader.ReadLine(2));
    EXPECT_EQ(reader.GetStatus(), CsvReader::PastLastLine);
    EXPECT_EQ(reader.Messages().back(), QStringLiteral("Dateiende überschritten (2)"));

    ASSERT_TRUE(reader.ReadLine(0));
    EXPECT_EQ(reader.NextInteger(), 1);
    EXPECT_DOUBLE_EQ(reader.NextDecimal(), 2.5);
    // Both fields are used up by now. Reading on yields an empty text or 0 and adds a message.
    EXPECT_EQ(reader.NextText(), QString());
    EXPECT_EQ(reader.Messages().back(), QStringLiteral("Zeile 0 Feldzahl überschritten"));
    EXPECT_EQ(reader.NextInteger(), 0);
}

TEST(CsvWriterTest, NoValueSpillsIntoTheNextColumn) {
    struct Case {
        QChar separator;
        bool quoting;
        const char* value;
        const char* written;
    };
    // With quoting off, a value is still quoted if it contains the separator or a quote mark. A
    // line break needs no quotes because it is written as a bar and a space.
    const Case cases[] = {
        {u';', false, "Meier; Anna", "\"Meier; Anna\""},
        {u';', true, "Meier; Anna", "\"Meier; Anna\""},
        {u';', false, "Meier", "Meier"},
        {u';', true, "Meier", "\"Meier\""},
        {u';', true, "Gasthof \"Post\"", "\"Gasthof \"\"Post\"\"\""},
        {u';', false, "Gasthof \"Post\"", "\"Gasthof \"\"Post\"\"\""},
        {u',', false, "Ulm, Donau", "\"Ulm, Donau\""},
        {u';', false, "Erdgeschoss\r\nlinks", "Erdgeschoss| links"},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        const QString line = Line(c.separator, c.quoting, {value, QStringLiteral("next")});
        const QString next = c.quoting ? QStringLiteral("\"next\"") : QStringLiteral("next");
        // The second value shows a spill: if the separator inside the first were left bare, "next"
        // would no longer be the second field.
        EXPECT_EQ(line, QString::fromUtf8(c.written) + c.separator + next) << c.value;
        // And it reads back as itself, in its own column.
        EXPECT_EQ(Fields(line, c.separator), (QStringList{value, QStringLiteral("next")}))
            << c.value;
    }
}

TEST(CsvWriterTest, NumbersAreNeverQuotedUnlessTheCommaIsTheSeparator) {
    // Quoting applies to texts only. The 3 is the number of decimals, so 12.5 becomes 12,500, and
    // AddEmpty writes nothing, which leaves the trailing separator.
    CsvWriter semicolon(u';', true);
    semicolon.AddText(QStringLiteral("Tank"));
    semicolon.AddDecimal(3, 12.5);
    semicolon.AddInteger(1987);
    semicolon.AddEmpty();
    semicolon.EndLine();
    EXPECT_EQ(semicolon.Lines().front(), QStringLiteral("\"Tank\";12,500;1987;"));

    // The decimal comma is the separator here, so 12,500 is quoted although quoting is off. The
    // integer contains no comma and stays bare.
    CsvWriter comma(u',', false);
    comma.AddDecimal(3, 12.5);
    comma.AddInteger(3);
    comma.EndLine();
    EXPECT_EQ(comma.Lines().front(), QStringLiteral("\"12,500\",3"));
    EXPECT_EQ(Fields(comma.Lines().front(), u','),
              (QStringList{QStringLiteral("12,500"), QStringLiteral("3")}));
}

TEST(CsvWriterTest, FilesAreWindows1252WithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.csv"));
    CsvWriter writer(u';', false);
    writer.AddText(QStringLiteral("Köhler"));
    writer.AddText(QStringLiteral("Weißdornweg"));
    writer.EndLine();
    writer.AddText(QStringLiteral("Müller"));
    writer.EndLine();
    ASSERT_TRUE(writer.SaveFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split after \xDF because the d that follows is a hex digit and would become
    // part of the escape.
    EXPECT_EQ(file.readAll(), QByteArray("K\xF6hler;Wei\xDF"
                                         "dornweg\r\nM\xFCller\r\n"));

    CsvReader reader;
    ASSERT_TRUE(reader.LoadFile(path));
    ASSERT_TRUE(reader.ReadLine(0));
    EXPECT_EQ(reader.NextText(), QStringLiteral("Köhler"));
    EXPECT_EQ(reader.NextText(), QStringLiteral("Weißdornweg"));

    // The folder "missing" does not exist, and SaveFile reports that by returning false.
    EXPECT_FALSE(writer.SaveFile(dir.filePath(QStringLiteral("missing/k.csv"))));
}

TEST(CsvReaderTest, AcceptsUtf8FilesThatSayTheyAre) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first three bytes are the UTF-8 byte order mark. It selects the decoding and must not
    // end up in the first field. The line ends in a bare LF, which is accepted as well.
    file.write("\xEF\xBB\xBFK\xC3\xB6hler;x\n");
    file.close();
    CsvReader reader;
    ASSERT_TRUE(reader.LoadFile(path));
    ASSERT_TRUE(reader.ReadLine(0));
    EXPECT_EQ(reader.NextText(), QStringLiteral("Köhler"));
}

}  // namespace
}  // namespace quarin::exchange
