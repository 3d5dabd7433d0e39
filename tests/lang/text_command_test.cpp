/*
 * Runs the text command of quarin-cli as a process of its own and checks its exit code and output.
 * The parameterised cases pass a window, a key and a language and expect exactly the translation.
 * A key without a row still counts as success and is printed back, whereas wrong usage ends with
 * exit code 2.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "support/cli_run.h"
#include "support/temp_home.h"

namespace {

// quarin-cli text against the staged language database, as a script runs it.
quarin::test::CliRun RunText(const QStringList& arguments) {
    // The temporary home lasts for this one call, so runs do not share settings or files through
    // it.
    quarin::test::TempHome home;
    return quarin::test::RunCli(
        QStringList{QStringLiteral("text")} + arguments +
        QStringList{QStringLiteral("--program-dir"), QStringLiteral(QUARIN_STAGE_DIR)});
}

}  // namespace

struct TextCase {
    const char* window;
    const char* key;
    const char* lang;
    const char* expected;
};

class TextCommandTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCommandTest, PrintsTheTranslation) {
    const TextCase& c = GetParam();
    const quarin::test::CliRun result =
        RunText({QString::fromLatin1(c.window), QString::fromLatin1(c.key),
                 QStringLiteral("--lang"), QString::fromLatin1(c.lang)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The output must be the text and one line feed, nothing more. It is compared as UTF-8 because
    // "Sì" is among the expected texts.
    EXPECT_EQ(result.out, QString::fromUtf8(c.expected) + u'\n');
}

INSTANTIATE_TEST_SUITE_P(Table, TextCommandTest,
                         ::testing::Values(TextCase{"FormDialogs", "@FEHLER", "EN", "Error"},
                                           TextCase{"formdialogs", "@fehler", "FR", "Erreur"},
                                           TextCase{"FormDialogs", "@JA", "IT", "Sì"},
                                           TextCase{"FormDialogs", "@JA", "de", "Ja"},
                                           // A key without a row comes back as it is.
                                           TextCase{"FormDialogs", "@GIBTESNICHT", "EN",
                                                    "@GIBTESNICHT"}));

TEST(TextCommandErrorsTest, UnknownLanguageAndMissingArguments) {
    // The window and key are acceptable here, so the exit code comes from the unknown language
    // alone.
    EXPECT_EQ(RunText({QStringLiteral("FormMain"), QStringLiteral("@X"), QStringLiteral("--lang"),
                       QStringLiteral("NL")})
                  .exitCode,
              2);
    // The key argument is left out.
    EXPECT_EQ(RunText({QStringLiteral("FormMain")}).exitCode, 2);
}
