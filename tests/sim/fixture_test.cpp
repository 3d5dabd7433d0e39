/*
 * Checks how the simulator reads fixture files and its command line. Broken fixtures run in a bare
 * QProcess, because the simulator must exit before it offers a device to talk to; the well-formed
 * one goes through a SimSession, and its values are read back as replies. A bad fixture and a bad
 * argument end alike, with exit code 2 and a message on standard error.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "sim_session.h"

namespace quarin::test {
namespace {

struct BadFixture {
    const char* text;
    const char* message;  // expected after "<file>:"
};

const BadFixture kBadFixtures[] = {
    {"[instrument]\nfamily = HW3000\ncolour = red\n", "3: unknown instrument key 'colour'"},
    {"[instrument]\nname = X\n", "0: the [instrument] section must name the family"},
    {"[instrument]\nfamily = HW9000\n", "2: unknown family 'HW9000'"},
    {"[instrument]\nfamily = 4\nclock = 2026-02-30 10:00:00\n",
     "3: clock needs yyyy-MM-dd HH:mm:ss"},
    {"[instrument]\nfamily = 4\nname = |HW3000\n", "3: a value that starts with | must end with |"},
    {"[instrument]\nfamily = 4\nname = \xCE\xA9\n", "3: text has a character outside Windows-1252"},
    {"[instrument]\nfamily = 4\nguard-w911 = 12345\n", "3: guard-w911 needs six digits"},
    {"[instrument]\nfamily = 4\nfooter = 1234567890123456789012345\n",
     "3: a footer line holds 24 characters"},
    {"[instrument]\nfamily = 4\n[measurement]\nrecord = x\nblock 3 = a\n[measurement]\nrecord = "
     "y\nblock 3 = b\n",
     "8: block 3 given twice"},
    {"[instrument]\nfamily = 4\n[measurement]\nblock 3 = a\n",
     "0: every [measurement] needs a record"},
    {"[instrument]\nfamily = 4\n[printer]\n", "3: unknown section [printer]"},
    {"[instrument]\nfamily = 4\n[checklist]\nitem = x; a; b\n", "4: bad answer type"},
    {"[instrument]\nfamily = 4\n[customer]\nnumber = 1\nshoe = 42\n",
     "5: unknown customer key 'shoe'"},
    {"[instrument]\nfamily = 4\nrecord = hex: 3\n", "3: hex value needs pairs of hex digits"},
    {"family = 4\n", "1: key outside a section"},
    {"[instrument]\nfamily = 4\n[flash]\nlogo = x\n", "4: flash takes: block N = up to 512 bytes"},
};

class FixtureErrors : public ::testing::TestWithParam<BadFixture> {};

TEST_P(FixtureErrors, EndTheSimulatorWithTheLineAndReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.sim"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().text);
    file.close();
    QProcess sim;
    sim.start(QStringLiteral(QUARIN_SIM_BINARY), {path});
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 2);
    // A caller takes the device path from standard output, so an error must leave that stream
    // empty and go to standard error.
    EXPECT_TRUE(sim.readAllStandardOutput().isEmpty()) << "no device path for a broken fixture";
    const QString err = QString::fromLocal8Bit(sim.readAllStandardError());
    // The full path is part of the expected text, so the message must name the file as it was
    // passed in.
    EXPECT_TRUE(err.contains(path + QLatin1Char(':') + QString::fromLatin1(GetParam().message)))
        << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, FixtureErrors, ::testing::ValuesIn(kBadFixtures));

TEST(SimFixtureFormat, BarsKeepBlanksAndHexGivesRawBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raw.sim"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The hex bytes are "V1", a CR and "A", and the last block holds a UTF-8 u-umlaut. The CR LF
    // line ends and the lower-case family name have to be accepted too.
    file.write(
        "# comment\r\n[instrument]\r\nfamily = hw3000\r\nname = |  HW3000  |\r\n"
        "serial =   plain text  \r\nfirmware = hex: 56 31 0d 41\r\n"
        "[measurement]\r\nrecord = |0001\\x|\r\nblock 12 = |  \xC3\xBC  |\r\n");
    file.close();
    SimSession sim;
    ASSERT_TRUE(sim.Start(path));
    EXPECT_EQ(sim.Exchange("R001"), "  HW3000  \r");
    EXPECT_EQ(sim.Exchange("R004"), "plain text\r");
    EXPECT_EQ(sim.Exchange("R002"), "V1\r") << "a CR byte in a reply ends the line there";
    // The rest of the firmware value, "A" and the closing CR, must be read here, or the next
    // Exchange would return it as its own reply.
    EXPECT_EQ(sim.ReadLine(), "A\r");
    EXPECT_EQ(sim.Exchange("R30200000"), "0001\\x\r");
    // Two UTF-8 bytes in the fixture leave as the single Windows-1252 byte FC, with the blanks
    // inside the bars kept.
    EXPECT_EQ(sim.Exchange("R305   12"), "  \xFC  \r");
}

TEST(SimCommandLine, HelpNamesEveryOption) {
    QProcess sim;
    sim.start(QStringLiteral(QUARIN_SIM_BINARY), {QStringLiteral("--help")});
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
    const QByteArray help = sim.readAllStandardOutput();
    for (const char* option : {"--link", "--transcript", "--latency", "--trickle", "--crlf",
                               "--garbage-first", "--silent-after", "--close-after",
                               "--memory-full-after", "--freeze-clock", "--flash-dump", "--help"}) {
        EXPECT_TRUE(help.contains(option)) << option;
    }
}

TEST(SimCommandLine, BadArgumentsAreRefused) {
    // In order: an unknown option, a latency that is not a number, no fixture at all, and a
    // fixture that does not exist.
    const QStringList cases[] = {
        {QStringLiteral("--bogus"), SimFixture(QStringLiteral("hw3000.sim"))},
        {QStringLiteral("--latency"), QStringLiteral("soon"),
         SimFixture(QStringLiteral("hw3000.sim"))},
        {},
        {SimFixture(QStringLiteral("missing.sim"))},
    };
    for (const QStringList& args : cases) {
        QProcess sim;
        sim.start(QStringLiteral(QUARIN_SIM_BINARY), args);
        ASSERT_TRUE(sim.waitForFinished(5000));
        EXPECT_EQ(sim.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_FALSE(sim.readAllStandardError().isEmpty());
    }
}

}  // namespace
}  // namespace quarin::test
