/*
 * Checks the language text files: first those in the source tree, then the parser on small texts
 * built in memory. Reading and parsing both return a result whose error is empty on success, so
 * each test looks at error before it relies on the entries. A file is made of optional comment,
 * @group and @caption lines, a header line and rows of seven tab-separated cells, a key followed
 * by six texts.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "base/text_helpers.h"
#include "lang/text_file.h"

using namespace quarin;

// Every key the program looks up has its row with all six languages filled:
// an empty cell would show a fallback language to a user.
TEST(ShippedTextsTest, EveryRowHasAllSixLanguages) {
    const QDir dir(QStringLiteral(QUARIN_SOURCE_DIR "/data/lang"));
    // Sorting by name makes failures appear in the same order on every run.
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const LanguageTextFileResult result = ReadLanguageTextFile(dir.filePath(name));
        // An unreadable file ends the test here, while the check of the cells below lets it go on,
        // so one run names every empty cell with its file, line, key and column.
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        for (const auto& entry : result.file.entries) {
            for (int c = 0; c < 6; ++c) {
                EXPECT_TRUE(IsNotBlank(entry.row.texts[static_cast<size_t>(c)]))
                    << name.toStdString() << ":" << entry.line << " key " << entry.key.toStdString()
                    << " column " << c;
            }
        }
    }
}

TEST(LanguageTextFileTest, RejectsMalformedFiles) {
    const char* header = "ID\tDE\tEN\tIT\tSP\tFR\tIC\n";
    // Each case pairs a faulty text with a part of the error it must cause. A row with only four
    // cells is refused for not having seven, and "K" followed by "k" counts as the same key twice.
    struct Case {
        QByteArray text;
        const char* fragment;
    } cases[] = {
        {QByteArray("K\ta\tb\n"), "header"},
        {QByteArray(header) + "K\ta\tb\tc\n", "7 tab-separated cells"},
        {QByteArray(header) + "K\ta\tb\tc\td\te\tf\nk\ta\tb\tc\td\te\tf\n", "twice"},
        {QByteArray(header) + "\ta\tb\tc\td\te\tf\n", "empty key"},
        {QByteArray("# only a comment\n"), "no header"},
    };
    for (const Case& c : cases) {
        const auto result = ParseLanguageTextFile(QStringLiteral("W"), c.text);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.fragment)))
            << c.fragment << " -> " << result.error.toStdString();
    }
}

TEST(LanguageTextFileTest, ReadsGroupCaptionAndRows) {
    // Line ends are mixed on purpose: the first lines end in LF, the header and the row in CR LF.
    // The last cell must come out as "f", without the carriage return.
    const QByteArray text =
        "# comment\n@group\tR\n@caption\tBericht\nID\tDE\tEN\tIT\tSP\tFR\tIC\r\n"
        "@A\tä\tb\tc\td\te\tf\r\n";
    const auto result = ParseLanguageTextFile(QStringLiteral("Report_common"), text);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.file.group, QStringLiteral("R"));
    EXPECT_EQ(result.file.caption, QStringLiteral("Bericht"));
    // Only the row behind the header is an entry. Its key starts with @ like the group and caption
    // lines, yet after the header it is read as a key.
    ASSERT_EQ(result.file.entries.size(), 1);
    EXPECT_EQ(result.file.entries[0].key, QStringLiteral("@A"));
    EXPECT_EQ(result.file.entries[0].row.texts[0], QString::fromUtf8("ä"));
    EXPECT_EQ(result.file.entries[0].row.texts[5], QStringLiteral("f"));
}
