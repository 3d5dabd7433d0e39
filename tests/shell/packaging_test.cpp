/*
 * Runs external validators over two files in the source tree's packaging folder. Each case looks
 * its tool up on the search path, starts it with the file as last argument and passes when the
 * exit code is 0; whatever the tool printed becomes the failure message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

struct ValidatorCase {
    const char* name;
    const char* tool;
    QStringList arguments;
    const char* file;
};

class PackagingTest : public ::testing::TestWithParam<ValidatorCase> {};

// The desktop entry and the AppStream metainfo pass their own validators.
TEST_P(PackagingTest, FilePassesItsValidator) {
    const ValidatorCase& c = GetParam();
    const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(c.tool));
    // A missing tool fails the case instead of skipping it, so an incomplete setup can't pass
    // unnoticed.
    if (tool.isEmpty())
        FAIL() << c.tool << " is not installed (scripts/install-deps.sh installs it)";
    QProcess process;
    QStringList arguments = c.arguments;
    arguments << QStringLiteral(QUARIN_SOURCE_DIR "/packaging/") + QString::fromLatin1(c.file);
    process.start(tool, arguments);
    // False after 60 seconds, or when the tool could not be started, so the exit code is read only
    // after a finished run.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString()
                                     << process.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, PackagingTest,
    ::testing::Values(ValidatorCase{"desktop_entry", "desktop-file-validate", {}, "quarin.desktop"},
                      ValidatorCase{"metainfo",
                                    "appstreamcli",
                                    {"validate", "--no-net"},
                                    "de.velmora.Quarin.metainfo.xml"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
