/*
 * Runs quarin-cli and checks that its output stays in one language. The parameterised tests go
 * through every listed command's help and a table of failing calls, once in German and once in
 * English, and search both output streams for words of the other language. The two tests at the
 * end check where the language comes from: the settings file, the --lang option, and the shipped
 * language database when the user's copy lacks a line.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "support/cli_run.h"
#include "support/temp_home.h"

// quarin-cli speaks one language per run: its own lines, the help of every
// command and Qt's parser's lines (headings, unknown options) alike.
namespace {

using quarin::test::CliRun;
using quarin::test::RunCli;

// The help test visits only what stands here, so a new command has to be added to be covered.
const QStringList kCommands = {
    QStringLiteral("text"),
    QStringLiteral("db"),
    QStringLiteral("identify"),
    QStringLiteral("render"),
    QStringLiteral("readout"),
    QStringLiteral("show"),
    QStringLiteral("list"),
    QStringLiteral("report"),
    QStringLiteral("send-installations"),
    QStringLiteral("send-inspectors"),
    QStringLiteral("clear-memory"),
    QStringLiteral("set-clock"),
    QStringLiteral("csv"),
    QStringLiteral("checklists"),
    QStringLiteral("footer"),
    QStringLiteral("logo"),
    QStringLiteral("takeover"),
    QStringLiteral("redecode"),
    QStringLiteral("import"),
};

// Words that stand in running text of one language and never in the other.
const QStringList kEnglishWords = {
    QStringLiteral(" the "),      QStringLiteral(" of "),     QStringLiteral(" and "),
    QStringLiteral(" or "),       QStringLiteral(" is "),     QStringLiteral(" not "),
    QStringLiteral(" must "),     QStringLiteral("Usage:"),   QStringLiteral("Options:"),
    QStringLiteral("Arguments:"), QStringLiteral("Displays"), QStringLiteral("Cannot"),
    QStringLiteral("Unknown"),    QStringLiteral(" wants "),
};
// The blanks around short words keep them from matching inside longer ones, as "die" would in
// "dies". A word that both languages use, such as "in", must not be added, because it would report
// correct lines as mixed.
const QStringList kGermanWords = {
    QStringLiteral(" der "),     QStringLiteral(" die "),      QStringLiteral(" das "),
    QStringLiteral(" und "),     QStringLiteral(" oder "),     QStringLiteral(" nicht "),
    QStringLiteral(" ist "),     QStringLiteral(" mit "),      QStringLiteral("Aufruf:"),
    QStringLiteral("Optionen:"), QStringLiteral("Argumente:"), QStringLiteral("Zeigt"),
    QStringLiteral("Unbekannt"), QStringLiteral(" erwartet "),
};

// The arguments come without --lang, which the test appends for each language.
struct ErrorCase {
    QStringList arguments;
    int exitCode;
};

// Usage errors, Qt's parser's errors and a missing file.
std::vector<ErrorCase> ErrorCases(const QString& missing) {
    // Exit code 2 stands for a call that is wrong in itself, such as an unknown command, a value
    // out of range or options that exclude each other. Code 1 stands for a proper call that fails
    // on the missing file. The csv case names the missing file as well but expects 2, so the bad
    // separator has to be noticed first.
    return {
        {{}, 2},
        {{QStringLiteral("nix")}, 2},
        {{QStringLiteral("db"), QStringLiteral("--bogus")}, 2},
        {{QStringLiteral("db"), QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("db"), QStringLiteral("check"), missing}, 1},
        {{QStringLiteral("list"), QStringLiteral("--group"), QStringLiteral("12")}, 2},
        {{QStringLiteral("list"), QStringLiteral("--from")}, 2},
        {{QStringLiteral("render")}, 2},
        {{QStringLiteral("render"), missing, QStringLiteral("--pdf"), missing}, 1},
        {{QStringLiteral("csv"), QStringLiteral("export"), missing, QStringLiteral("--separator"),
          QStringLiteral("x")},
         2},
        {{QStringLiteral("checklists")}, 2},
        {{QStringLiteral("checklists"), QStringLiteral("load-file"), missing}, 1},
        {{QStringLiteral("identify"), QStringLiteral("--family"), QStringLiteral("3")}, 2},
        {{QStringLiteral("set-clock"), QStringLiteral("31.02.2026 10:00:00")}, 2},
        {{QStringLiteral("show")}, 2},
        {{QStringLiteral("import"), QStringLiteral("--yes"), QStringLiteral("--no")}, 2},
    };
}

// Every line of the run that holds a word of the other language.
QStringList MixedLines(const CliRun& run, const QStringList& foreignWords) {
    // Collects the offending lines instead of a yes or no, so a failing test prints them.
    QStringList mixed;
    for (const QString& line : (run.out + run.err).split(u'\n')) {
        for (const QString& word : foreignWords) {
            if (line.contains(word)) {
                mixed << line;
                // One foreign word is enough; stopping here lists a line once even if it holds
                // several.
                break;
            }
        }
    }
    return mixed;
}

struct Language {
    const char* code;
    const char* usage;  // the help's first words
    // Words that must not appear, so the list of the other language. It is a reference to one of
    // the lists above, which exist for the whole run.
    const QStringList& foreign;
};

class CliLanguageTest : public ::testing::TestWithParam<int> {
protected:
    // Index 0 is German and 1 is English. The name generator of the test suite below uses the same
    // order and has to be changed together with this.
    static Language Of(int index) {
        return index == 0 ? Language{"DE", "Aufruf: quarin-cli ", kEnglishWords}
                          : Language{"EN", "Usage: quarin-cli ", kGermanWords};
    }
};

TEST_P(CliLanguageTest, EveryHelpNamesItsCommandInTheChosenLanguageOnly) {
    // Not passed to RunCli, but it has to stay alive during the runs: it gives them a home of
    // their own, without the settings of whoever runs the tests.
    quarin::test::TempHome home;
    const Language language = Of(GetParam());
    for (const QString& command : kCommands) {
        const CliRun run =
            RunCli({command, QStringLiteral("--help"), QStringLiteral("--lang"), language.code});
        EXPECT_EQ(run.exitCode, 0) << command.toStdString() << run.err.toStdString();
        // The blank after the command makes sure the whole name is there: for "list" the help must
        // begin with "Aufruf: quarin-cli list " or its English form.
        EXPECT_TRUE(run.out.startsWith(QLatin1String(language.usage) + command + u' '))
            << run.out.toStdString();
        // Comparing the joined lines with an empty text makes gtest print them on failure.
        EXPECT_EQ(MixedLines(run, language.foreign).join(u'\n').toStdString(), "")
            << command.toStdString();
    }
}

TEST_P(CliLanguageTest, UsageAndParserErrorsInTheChosenLanguageOnly) {
    quarin::test::TempHome home;
    const Language language = Of(GetParam());
    // The file is never created; the cases with exit code 1 depend on that.
    for (const ErrorCase& c : ErrorCases(home.File(QStringLiteral("fehlt.abs")))) {
        // --lang goes last, so it has to take effect even when the arguments before it are wrong
        // or there are none.
        const CliRun run = RunCli(c.arguments + QStringList{QStringLiteral("--lang"),
                                                            QString::fromLatin1(language.code)});
        const std::string name = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << name << "\n" << run.err.toStdString();
        // Without this check a silent failure would pass, as empty output holds no foreign words.
        EXPECT_FALSE(run.err.trimmed().isEmpty()) << name;
        EXPECT_EQ(MixedLines(run, language.foreign).join(u'\n').toStdString(), "") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(GermanAndEnglish, CliLanguageTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == 0 ? "German" : "English");
                         });

// Without --lang the program's own language setting holds; --lang chooses
// another for the one run.
TEST(CliLanguage, TheProgramsSettingHoldsUnlessTheOptionChoosesAnother) {
    quarin::test::TempHome home;
    const QStringList badGroup = {QStringLiteral("list"), QStringLiteral("--group"),
                                  QStringLiteral("12")};
    // There is no settings file yet, so the message comes in German, the default.
    CliRun run = RunCli(badGroup);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--group erwartet eine Zahl von 0 bis 8.")))
        << run.err.toStdString();
    // Opening a QFile for writing does not create missing folders, so the path has to be made
    // first.
    QDir().mkpath(QFileInfo(home.SettingsFile()).path());
    QFile settings(home.SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Main]\nLanguage=IT\n");
    // Closed before the next run, so that the setting is on disk when the program reads it.
    settings.close();
    run = RunCli(badGroup);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--group richiede un numero da 0 a 8.")))
        << run.err.toStdString();
    // The settings file still says IT, so a French message proves that the option outranks it.
    run = RunCli(badGroup + QStringList{QStringLiteral("--lang"), QStringLiteral("FR")});
    EXPECT_TRUE(run.err.contains(QStringLiteral("--group attend un nombre de 0 à 8.")))
        << run.err.toStdString();
}

// A per-user copy of the language database from before an update lacks the
// console's newer lines until the program's next start refreshes it; the
// console then takes them from the shipped database, never shows a key.
TEST(CliLanguage, LinesMissingFromAnOlderPerUserCopyComeFromTheShippedDatabase) {
    quarin::test::TempHome home;
    // This first run is needed only because it creates the user's copy of the language database,
    // which is then cut down.
    ASSERT_EQ(RunCli({QStringLiteral("identify"), QStringLiteral("--list-ports")}).exitCode, 0);
    const QString copy =
        home.File(QStringLiteral(".local/share/zel/quarin/sys/Quarin_lang_18.abs"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    QProcess sqlite;
    // Needs the sqlite3 command-line tool on the test machine. The two deleted lines are the ones
    // the following runs must show: the message for a wrong group and the help option's
    // description.
    sqlite.start(QStringLiteral("sqlite3"),
                 {copy, QStringLiteral("DELETE FROM Component WHERE windowID = 'QuarinCli' AND "
                                       "ID IN ('@GRUPPEFALSCH', '@Q_HILFE');")});
    // Also false if sqlite3 could not be started, so a missing tool ends the test here.
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    ASSERT_EQ(sqlite.exitCode(), 0);
    const CliRun run =
        RunCli({QStringLiteral("list"), QStringLiteral("--group"), QStringLiteral("12")});
    EXPECT_TRUE(run.err.contains(QStringLiteral("--group erwartet eine Zahl von 0 bis 8.")))
        << run.err.toStdString();
    const CliRun help = RunCli({QStringLiteral("list"), QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("Zeigt die Hilfe zu den Optionen.")))
        << help.out.toStdString();
    // Keys begin with @, so a single one in either output means that a line was found in neither
    // database.
    EXPECT_FALSE((run.err + help.out).contains(u'@'));
}

}  // namespace
