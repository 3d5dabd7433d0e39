/*
 * Checks the databases delivered with the program and the code that builds them from text files.
 * ReadLanguageFolder and ReadTemplateFolder parse and check the sources, throwing SourceError on
 * bad input; WriteLanguageDatabase and WriteSystemDatabase store the parsed result. The tests
 * write small source folders into a temporary home, run reader and writer in turn and look the
 * rows up through an ordinary Connection. The broken inputs stop at the reader. One test looks at
 * the staged databases instead and compares them with the source tree.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "db/connection.h"
#include "db/table.h"
#include "mkdata/language_source.h"
#include "mkdata/shipped_databases.h"
#include "mkdata/source_error.h"
#include "mkdata/template_source.h"
#include "support/temp_home.h"

namespace quarin::mkdata {
namespace {

using db::Connection;
using db::DatabaseKind;
using db::Table;
using db::Value;

// Creates missing folders on the way. ASSERT_TRUE returns from this helper only, not from the
// calling test, which goes on after the recorded failure.
void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Seven columns, a key and six languages; a data row needs exactly as many cells.
const QByteArray kHeader = "ID\tDE\tEN\tIT\tSP\tFR\tIC\n";

TEST(StagedDatabases, AreUsableDatabasesOfTheirKind) {
    const QString stage = QStringLiteral(QUARIN_STAGE_DIR);
    // The last argument opens the file read-only, so the test cannot change what is staged.
    auto main =
        Connection::Open(stage + QStringLiteral("/data/QUARINNEW.ABS"), DatabaseKind::Main, true);
    // The delivered main database has all tables of the schema but no rows in them.
    for (const db::TableDef& table : db::SchemaTables(DatabaseKind::Main))
        EXPECT_EQ(Table(*main, table.Name()).Count(), 0) << table.Name().toStdString();
    auto system = Connection::Open(stage + QStringLiteral("/sys/Quarin_sys_18.abs"),
                                   DatabaseKind::System, true);
    // The expected number comes from the source folder, so adding a template needs no change here,
    // only newly staged data.
    EXPECT_EQ(Table(*system, u"printmain").Count(),
              static_cast<std::int64_t>(
                  ReadTemplateFolder(QStringLiteral(QUARIN_SOURCE_DIR "/data/templates")).size()));
    auto language = Connection::Open(stage + QStringLiteral("/sys/Quarin_lang_18.abs"),
                                     DatabaseKind::Language, true);
    // One window row per .tsv file, counted in the same way.
    EXPECT_EQ(Table(*language, u"window").Count(),
              static_cast<std::int64_t>(QDir(QStringLiteral(QUARIN_SOURCE_DIR "/data/lang"))
                                            .entryList({QStringLiteral("*.tsv")}, QDir::Files)
                                            .size()));
}

TEST(LanguageDatabase, HoldsEveryWindowAndRowOfTheTextFiles) {
    test::TempHome home;
    const QString folder = home.File(QStringLiteral("lang"));
    // Lines starting with @ are directives above the header and ordinary keys below it, like
    // @LOGINERROR. The literal is split after \x89 because a hex escape takes in all hex digits
    // that follow, and the c of "chec" is one.
    Write(folder + QStringLiteral("/FormMain.tsv"),
          "# main window\n@group\tW\n@caption\tHauptfenster\n" + kHeader +
              "FormMain_C\tQUARIN\tQUARIN\tQUARIN\tQUARIN\tQUARIN\tQUARIN\n"
              "@LOGINERROR\tAnmeldung fehlgeschlagen\tLogin failed\tAccesso non riuscito\t"
              "Error de inicio de sesi\xc3\xb3n\t\xc3\x89"
              "chec de la connexion\tAccesso non riuscito\n");
    // Has no @caption line, so the window takes its file name as caption, as checked below.
    Write(folder + QStringLiteral("/Report_common.tsv"),
          "@group\tR\n" + kHeader + "@SEITE\tSeite\tPage\tPagina\tP\xc3\xa1gina\tPage\tPagina\n");
    const QString path = home.File(QStringLiteral("Quarin_lang_18.abs"));
    WriteLanguageDatabase(path, ReadLanguageFolder(folder));

    auto language = Connection::Open(path, DatabaseKind::Language);
    Table windows(*language, u"window");
    const auto main = windows.Find(windows.ByIndex(u"IndexName"),
                                   {Value(QStringLiteral("W")), Value(QStringLiteral("FormMain"))});
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->Text(u"caption"), QStringLiteral("Hauptfenster"));
    const auto report =
        windows.Find(windows.ByIndex(u"IndexName"),
                     {Value(QStringLiteral("R")), Value(QStringLiteral("Report_common"))});
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Text(u"caption"), QStringLiteral("Report_common"));

    Table components(*language, u"Component");
    // Two rows from FormMain and one from Report_common; directives and the comment line give
    // none.
    EXPECT_EQ(components.Count(), 3);
    // Lower-case keys find the row because the index ID ignores case in both of its fields.
    const auto row =
        components.Find(components.ByIndex(u"ID"),
                        {Value(QStringLiteral("formmain")), Value(QStringLiteral("@loginerror"))});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Text(u"SP"), QStringLiteral("Error de inicio de sesión"));
    EXPECT_EQ(row->Text(u"FR"), QStringLiteral("Échec de la connexion"));

    // Building again replaces the file.
    WriteLanguageDatabase(path, {});
    // Without replacement the three earlier rows would still be there.
    EXPECT_EQ(Table(*Connection::Open(path, DatabaseKind::Language), u"Component").Count(), 0);
}

// One faulty source file and the text its error must contain. The content is a QByteArray so that
// it can hold bytes that are not valid UTF-8.
struct BrokenLanguageFile {
    const char* name;
    const char* fileName;
    QByteArray content;
    const char* message;  // part of the error
};

class BrokenLanguageFiles : public testing::TestWithParam<BrokenLanguageFile> {};

TEST_P(BrokenLanguageFiles, AreRejectedWithFileAndReason) {
    test::TempHome home;
    const QString folder = home.File(QStringLiteral("lang"));
    Write(folder + u'/' + QString::fromLatin1(GetParam().fileName), GetParam().content);
    try {
        ReadLanguageFolder(folder);
        // Reached only if the reader did not throw. Exceptions other than SourceError are not
        // caught here and fail the test through gtest.
        ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
        // Only the part before the first dot is compared, "FormA", so the message may give the
        // name with or without its ending.
        EXPECT_TRUE(
            e.Message().contains(QString::fromLatin1(GetParam().fileName).section(u'.', 0, 0)))
            << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().message))) << e.what();
    }
}

// Each input breaks one rule: short_row has 4 cells instead of 7, long_text and long_key exceed
// their limits of 200 and 120 by one, and not_utf8 holds a lone byte E4. The case "twice" uses K
// and k, so keys are compared ignoring case. The lambda at the end turns the name into the test's
// suffix, which gtest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLanguageFiles,
    testing::Values(
        BrokenLanguageFile{"no_header", "FormA.tsv", "K\ta\tb\tc\td\te\tf\n", "header"},
        BrokenLanguageFile{"short_row", "FormA.tsv", kHeader + "K\ta\tb\tc\n", "7"},
        BrokenLanguageFile{"twice", "FormA.tsv",
                           kHeader + "K\ta\tb\tc\td\te\tf\nk\ta\tb\tc\td\te\tf\n", "twice"},
        BrokenLanguageFile{"bad_group", "FormA.tsv", "@group\tX\n" + kHeader,
                           "@group must be W or R"},
        BrokenLanguageFile{"long_text", "FormA.tsv",
                           kHeader + "K\t" + QByteArray(201, 'x') + "\tb\tc\td\te\tf\n",
                           "longer than 200"},
        BrokenLanguageFile{"long_key", "FormA.tsv",
                           kHeader + QByteArray(121, 'k') + "\ta\tb\tc\td\te\tf\n",
                           "longer than 120"},
        BrokenLanguageFile{"not_utf8", "FormA.tsv", kHeader + "K\t\xe4\tb\tc\td\te\tf\n", "UTF-8"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LanguageFolder, AWindowGivenByTwoFilesIsRejected) {
    test::TempHome home;
    const QString folder = home.File(QStringLiteral("lang"));
    Write(folder + QStringLiteral("/FormMain.tsv"), kHeader);
    // Differs from the first file only in letter case, which window names ignore. Both files can
    // exist only where the file system tells such names apart.
    Write(folder + QStringLiteral("/formmain.tsv"), kHeader);
    EXPECT_THROW(ReadLanguageFolder(folder), SourceError);
}

TEST(Templates, ManifestRowsWithTheirScriptsBecomePrintmainRows) {
    test::TempHome home;
    const QString folder = home.File(QStringLiteral("templates"));
    // The ID of a row also names its script, so RQ_01_1 needs RQ_01_1.psc. The # line is skipped.
    Write(folder + QStringLiteral("/templates.tsv"),
          "ID\tTitel\tMessart\tVersion\tGeraet\n"
          "# flue gas\n"
          "RQ_01_1\tAbgasmessung\t1\t1\tRQ110\n");
    // Mixes LF and CR LF and ends without a line break; the stored text must have CR LF throughout
    // and nothing added at the end.
    Write(folder + QStringLiteral("/RQ_01_1.psc"), "HEADER\nTEXT \"CO2\"\r\nFOOT");
    const std::vector<TemplateEntry> templates = ReadTemplateFolder(folder);
    ASSERT_EQ(templates.size(), 1u);
    const QString path = home.File(QStringLiteral("Quarin_sys_18.abs"));
    WriteSystemDatabase(path, templates);
    auto system = Connection::Open(path, DatabaseKind::System);
    Table printmain(*system, u"printmain");
    const auto row = printmain.Find(printmain.ByIndex(u"ID"), {Value(QStringLiteral("RQ_01_1"))});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Text(u"Titel"), QStringLiteral("Abgasmessung"));
    EXPECT_EQ(row->Int(u"Messart"), 1);
    EXPECT_EQ(row->Int(u"Version"), 1);
    EXPECT_EQ(row->Text(u"Geraet"), QStringLiteral("RQ110"));
    // Template lines are separated by CR LF, whatever the source file used.
    EXPECT_EQ(row->Text(u"text"), QStringLiteral("HEADER\r\nTEXT \"CO2\"\r\nFOOT"));
}

// The faulty manifest with a part of the message it must cause.
struct BrokenManifest {
    const char* name;
    QByteArray manifest;
    const char* message;
};

class BrokenManifests : public testing::TestWithParam<BrokenManifest> {};

TEST_P(BrokenManifests, AreRejected) {
    test::TempHome home;
    const QString folder = home.File(QStringLiteral("templates"));
    Write(folder + QStringLiteral("/templates.tsv"), GetParam().manifest);
    // The only script provided: rows with ID A find theirs, so those cases fail for the intended
    // reason, while ID B lacks its script.
    Write(folder + QStringLiteral("/A.psc"), "HEADER");
    try {
        ReadTemplateFolder(folder);
        ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(GetParam().message))) << e.what();
    }
}

const QByteArray kManifestHeader = "ID\tTitel\tMessart\tVersion\tGeraet\n";

// The kind "x1" is not a number, "cells" has 3 of 5 cells, and "twice" repeats ID A with other
// values, which does not make the second row acceptable.
INSTANTIATE_TEST_SUITE_P(
    Manifests, BrokenManifests,
    testing::Values(
        BrokenManifest{"no_header", "A\tT\t1\t1\tRQ110\n", "header"},
        BrokenManifest{"missing_script", kManifestHeader + "B\tT\t1\t1\tRQ110\n", "B.psc"},
        BrokenManifest{"bad_kind", kManifestHeader + "A\tT\tx1\t1\tRQ110\n", "Messart"},
        BrokenManifest{"cells", kManifestHeader + "A\tT\t1\n", "5 cells"},
        BrokenManifest{"twice", kManifestHeader + "A\tT\t1\t1\tRQ110\nA\tU\t2\t1\tRQ110\n",
                       "twice"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quarin::mkdata
