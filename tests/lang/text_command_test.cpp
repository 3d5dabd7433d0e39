#include <gtest/gtest.h>

#include <QProcess>

#include "support/temp_home.h"

namespace {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// quarin-cli text against the staged language database, as a script runs it.
CliResult RunText(const QStringList& arguments) {
    quarin::test::TempHome home;
    QProcess process;
    process.setProgram(QStringLiteral(QUARIN_STAGE_DIR "/quarin-cli"));
    process.setArguments(
        QStringList{QStringLiteral("text")} + arguments +
        QStringList{QStringLiteral("--program-dir"), QStringLiteral(QUARIN_STAGE_DIR)});
    process.start();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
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
    const CliResult result = RunText({QString::fromLatin1(c.window), QString::fromLatin1(c.key),
                                      QStringLiteral("--lang"), QString::fromLatin1(c.lang)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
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
    EXPECT_EQ(RunText({QStringLiteral("FormMain"), QStringLiteral("@X"), QStringLiteral("--lang"),
                       QStringLiteral("NL")})
                  .exitCode,
              2);
    EXPECT_EQ(RunText({QStringLiteral("FormMain")}).exitCode, 2);
}
