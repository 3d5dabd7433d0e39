/*
 * Checks how start arguments reach the configuration, both on a first start and when a second
 * start hands them over as text. On the first path ApplyCommandLine writes straight into a
 * GlobalConfig. On the second, BuildSecondStartText joins program path and arguments,
 * SplitSecondStartText cuts the text into lines, ParseSecondStart turns the lines into a
 * StartRequest and ApplySecondStart merges that request into an existing configuration. The table
 * cases each work on a fresh object, so none depends on another.
 */
#include <gtest/gtest.h>

#include "shell/command_line.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

struct CommandLineCase {
    // Becomes the suffix of the test name through the lambda at the end of the instantiation.
    // GoogleTest accepts only letters, digits and underscores there, and the names must be unique
    // within the suite.
    const char* name;
    QStringList arguments;
    int mode;
    bool showLog;
    bool customerGiven;
    QString customer;
    QString installation;
    QString file;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, FillsModeStartCustomerAndFile) {
    const CommandLineCase& c = GetParam();
    GlobalConfig config;
    ApplyCommandLine(c.arguments, config);
    EXPECT_EQ(config.ProgramMode, c.mode);
    EXPECT_EQ(config.ShowTransferLog, c.showLog);
    EXPECT_EQ(config.StartCustomerGiven, c.customerGiven);
    EXPECT_EQ(config.StartCustomerNr, c.customer);
    EXPECT_EQ(config.StartInstallationNr, c.installation);
    EXPECT_EQ(config.StartFile, c.file);
}

// Exactly as long as the longest customer number that is kept. The case "/K" + k100 + "89" passes
// 102 characters after the prefix and expects the first 100 back, without the trailing 89.
const QString k100 = QString(100, u'7');

// The arguments are applied in order and a later one overwrites an earlier one: /F2 then /F3 ends
// in mode 3, the reverse in mode 2. Switches are case-sensitive, so /f2 and /k42 land in
// StartFile, while LOKAL is dropped in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"none", {}, 1, false, false, "", "", ""},
        CommandLineCase{"service", {"/F2"}, 2, false, false, "", "", ""},
        CommandLineCase{"development", {"/F3"}, 3, false, false, "", "", ""},
        CommandLineCase{"development_with_log", {"/F4"}, 3, true, false, "", "", ""},
        CommandLineCase{"last_mode_wins", {"/F2", "/F3"}, 3, false, false, "", "", ""},
        CommandLineCase{"back_to_service", {"/F3", "/F2"}, 2, false, false, "", "", ""},
        CommandLineCase{"lower_case_switch_is_a_file", {"/f2"}, 1, false, false, "", "", "/f2"},
        CommandLineCase{"customer_and_installation",
                        {"/K1234567", "/A01"},
                        1,
                        false,
                        true,
                        "1234567",
                        "01",
                        ""},
        CommandLineCase{"empty_customer_still_given", {"/K"}, 1, false, true, "", "", ""},
        CommandLineCase{"customer_cut_at_100", {"/K" + k100 + "89"}, 1, false, true, k100, "", ""},
        CommandLineCase{"lower_case_prefix_is_a_file", {"/k42"}, 1, false, false, "", "", "/k42"},
        CommandLineCase{"lokal_any_case", {"lokal", "LOKAL", "LoKaL"}, 1, false, false, "", "", ""},
        CommandLineCase{"last_file_wins",
                        {"/tmp/a.xml", "/tmp/b.mbin"},
                        1,
                        false,
                        false,
                        "",
                        "",
                        "/tmp/b.mbin"},
        CommandLineCase{"everything",
                        {"/F4", "/K42", "/A3", "LOKAL", "/tmp/m.xml"},
                        3,
                        true,
                        true,
                        "42",
                        "3",
                        "/tmp/m.xml"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct SecondStartCase {
    const char* name;
    QString text;
    bool customerGiven;
    QString customer;
    QString installation;
    QString file;
};

class SecondStartTest : public ::testing::TestWithParam<SecondStartCase> {};

// The first line is the program path and is skipped, so even a path such as /tmp/file.xml on its
// own leaves File empty.
TEST_P(SecondStartTest, ReadsTheHandOverAfterTheProgramPath) {
    const SecondStartCase& c = GetParam();
    const StartRequest request = ParseSecondStart(SplitSecondStartText(c.text));
    EXPECT_EQ(request.CustomerGiven, c.customerGiven);
    EXPECT_EQ(request.CustomerNr, c.customer);
    EXPECT_EQ(request.InstallationNr, c.installation);
    EXPECT_EQ(request.File, c.file);
}

// Mode switches mean nothing in a hand-over: /F2 comes back as the file, whereas ApplyCommandLine
// reads it as mode 2. Text with \r\n and a closing line end must give the same result as plain \n.
INSTANTIATE_TEST_SUITE_P(
    HandOver, SecondStartTest,
    ::testing::Values(
        SecondStartCase{"only_program_path", "/usr/bin/quarin", false, "", "", ""},
        SecondStartCase{"customer", "/usr/bin/quarin\n/K42", true, "42", "", ""},
        SecondStartCase{"customer_installation", "/usr/bin/quarin\n/K42\n/A07", true, "42", "07",
                        ""},
        SecondStartCase{"windows_line_ends", "C:\\quarin.exe\r\n/K42\r\n/A07\r\n", true, "42", "07",
                        ""},
        SecondStartCase{"mode_switch_is_a_file", "/usr/bin/quarin\n/F2", false, "", "", "/F2"},
        SecondStartCase{"lokal_ignored", "/usr/bin/quarin\nlokal", false, "", "", ""},
        SecondStartCase{"program_path_is_never_the_file", "/tmp/file.xml", false, "", "", ""},
        SecondStartCase{"last_file_wins", "/usr/bin/quarin\n/tmp/a.xml\n/tmp/b.xml", false, "", "",
                        "/tmp/b.xml"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Arguments are separated by line ends and not by blanks, so a path containing blanks has to come
// back as one entry, with the program path in front.
TEST(SecondStart, TextRoundTripsArgumentsWithBlanks) {
    const QStringList arguments{"/K42", "/home/user/Meine Messungen/a b.xml"};
    const QStringList lines =
        SplitSecondStartText(BuildSecondStartText(QStringLiteral("/usr/bin/quarin"), arguments));
    EXPECT_EQ(lines,
              (QStringList{"/usr/bin/quarin", "/K42", "/home/user/Meine Messungen/a b.xml"}));
}

// A request with a customer replaces customer and installation together: installation 02 belonged
// to customer 1 and must not stick to 42. The request names no file, so the waiting one survives.
TEST(SecondStart, ReplacesCustomerAndKeepsAnUnconsumedFile) {
    GlobalConfig config;
    config.StartCustomerNr = QStringLiteral("1");
    config.StartInstallationNr = QStringLiteral("02");
    config.StartFile = QStringLiteral("/tmp/waiting.xml");
    ApplySecondStart(ParseSecondStart({QStringLiteral("quarin"), QStringLiteral("/K42")}), config);
    EXPECT_EQ(config.StartCustomerNr, QStringLiteral("42"));
    EXPECT_EQ(config.StartInstallationNr, QString());
    EXPECT_EQ(config.StartFile, QStringLiteral("/tmp/waiting.xml"));
}

}  // namespace
}  // namespace quarin
