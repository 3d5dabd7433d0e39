/*
 * Identifies instruments end to end against a simulator process, either through the link classes
 * in this process or through the command line program. The simulator has to start first, because
 * the device path it prints is what the link or the command line is given. The parameterized test
 * runs once per fixture and compares both the commands the simulator logged and the values the
 * link shows. The other tests disturb the line or silence it and check what still gets through.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "base/clock.h"
#include "link/identification.h"
#include "link/instrument_link.h"
#include "link/termios_serial_port.h"
#include "link_fixture.h"
#include "sim_process.h"
#include "support/cli_run.h"
#include "support/temp_home.h"
#include "support/test_services.h"

namespace quarin::test {
namespace {

// The real link, termios port and clock against the simulator.
struct SimLink : TestServices {
    // The base class is built before the link member and destroyed after it, so the services
    // handed to the link are there for its whole life. The fixed finder supplies path and family
    // in place of a USB search.
    SimLink(const QString& path, int family, const Clock& lineClock, Pump& pump)
        : TestServices(lineClock),
          link(services, std::make_unique<TermiosSerialPort>(),
               std::make_unique<FixedPortFinder>(path, family), pump) {}
    InstrumentLink link;
};

// The two family fields differ where the type code refines the family: hw3000 and hw8000 both
// start as 3 and end as 4 and 5, while tb2000 stays 3.
struct SimCase {
    const char* fixture;
    int usbFamily;  // as discovery would set it from the USB id
    int family;
    const char* model;
    const char* serial;
    const char* firmware;
    const char* typeCode;
    const char* dataFormat;
    bool w3071;
};

// Every family fixture holds 2 measurements, 2 customers, 1 inspector and 2
// fuels, with the clock standing at 9 March 2026, 08:05:03.
const SimCase kSimCases[] = {
    {"rq110.sim", 2, 2, "RQ110", "0110-20714", "3.07", "RQ110", "RQ110+", true},
    {"td6.sim", 1, 1, "TD6", "0006-31502", "2.30", "TD6", "TD6", true},
    {"tb2000.sim", 3, 3, "TB2000", "2000-11873", "1.52", "TB2", "TB2000", false},
    {"hw3000.sim", 3, 4, "HW3000", "3000-44120", "2.14", "HW3", "HW3000", false},
    {"hw8000.sim", 3, 5, "HW8000", "8000-50233", "4.21", "HW8", "HW8000", false},
    {"tc5200.sim", 6, 6, "TC5200", "5200-07781", "1.09", "TC", "TC5200", false},
    {"hw3500.sim", 7, 7, "HW3500", "3500-60012", "1.88", "HW35", "HW3500", false},
};

class SimIdentify : public ::testing::TestWithParam<SimCase> {};

// The simulator's clock is frozen so that the clock text can be compared to the second.
TEST_P(SimIdentify, RunsTheIdentificationSequenceAndShowsTheFixture) {
    if (!SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    const SimCase& c = GetParam();
    SimProcess sim;
    const QString path =
        sim.Start(QString::fromLatin1(c.fixture), {QStringLiteral("--freeze-clock")});
    ASSERT_FALSE(path.isEmpty());
    NoPump pump;
    SimLink t(path, c.usbFamily, SystemClock::Instance(), pump);

    ASSERT_TRUE(RunInfo(t.link))
        << t.prompter.Texts(QStringLiteral("error")).join(u'|').toStdString();
    // The transcript is read from a file, so the simulator is ended first and nothing more can be
    // added to it.
    sim.Stop();

    // The order counts as well as the content. With W3071 the list has nine commands, as for td6,
    // and without it eight, as for hw3000.
    QList<QByteArray> expected{"R001", "R001", "R001", "R004", "R002"};
    if (c.w3071)
        expected.push_back("W3071");
    expected.append({"R301", "R402", "R148"});
    EXPECT_EQ(sim.TranscriptCommands(), expected);

    const InstrumentDisplay& d = t.link.Display();
    EXPECT_EQ(d.Device, QString::fromLatin1(c.model));
    EXPECT_EQ(d.SerialNumber, QString::fromLatin1(c.serial));
    EXPECT_EQ(d.Firmware, QString::fromLatin1(c.firmware));
    EXPECT_EQ(d.DataFormat, QString::fromLatin1(c.dataFormat));
    EXPECT_EQ(d.Measurements, QStringLiteral("2"));
    EXPECT_EQ(d.Customers, QStringLiteral("2"));
    EXPECT_EQ(d.Inspectors, QStringLiteral("1"));
    EXPECT_EQ(d.Fuels, QStringLiteral("2"));
    EXPECT_EQ(d.Clock, QStringLiteral("09.03.2026 08:05:03"));
    EXPECT_EQ(t.link.State().Family, c.family);
    EXPECT_EQ(t.link.State().TypeCode, QString::fromLatin1(c.typeCode));
    EXPECT_TRUE(t.prompter.Texts(QStringLiteral("error")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Families, SimIdentify, ::testing::ValuesIn(kSimCases),
    [](const ::testing::TestParamInfo<SimCase>& p) {
        // Test names may not contain a dot, so only the part before it is kept: "rq110.sim"
        // becomes "rq110".
        return QString::fromLatin1(p.param.fixture).section(u'.', 0, 0).toStdString();
    });

TEST(SimIdentification, SilentInstrumentGivesOneWaitAndOneMessage) {
    if (!SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    SimProcess sim;
    const QString path = sim.Start(QStringLiteral("hw3000.sim"),
                                   {QStringLiteral("--silent-after"), QStringLiteral("0")});
    ASSERT_FALSE(path.isEmpty());
    // The wait is counted on a fake clock; the pump lets it run quickly.
    FakeClock clock;
    FakeClockPump pump(clock, 20);
    SimLink t(path, 3, clock, pump);

    EXPECT_FALSE(RunInfo(t.link));
    // The bounds allow one wait of about five seconds. A second wait of the same length would end
    // far above 5400.
    const std::int64_t waited = clock.MonotonicMs();
    EXPECT_GT(waited, 4900);
    EXPECT_LT(waited, 5400);
    EXPECT_EQ(t.prompter.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@KOMMUNIKATIONSFEHLER")});
    EXPECT_TRUE(t.link.State().CommFailed);
    sim.Stop();
    // A single R001 shows that nothing further was sent once the first command had gone
    // unanswered.
    EXPECT_EQ(sim.TranscriptCommands(), QList<QByteArray>{"R001"});
}

// Three disturbances are not needed here: noise before the first reply and the longer line ending
// are enough to upset a reader that trusts the first bytes or keeps the carriage return.
TEST(SimIdentification, GarbageFirstReplyAndCrLfEndingsDoNotDisturbTheResult) {
    if (!SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    SimProcess sim;
    const QString path = sim.Start(QStringLiteral("hw8000.sim"),
                                   {QStringLiteral("--garbage-first"), QStringLiteral("--crlf"),
                                    QStringLiteral("--freeze-clock")});
    ASSERT_FALSE(path.isEmpty());
    NoPump pump;
    SimLink t(path, 3, SystemClock::Instance(), pump);
    ASSERT_TRUE(RunInfo(t.link));
    EXPECT_EQ(t.link.Display().Device, QStringLiteral("HW8000"));
    // The link was given family 3, so 5 proves that the type code was still recognised despite the
    // noise.
    EXPECT_EQ(t.link.State().Family, 5);
}

TEST(SimIdentification, CliPrintsTheIdentificationOfTheNamedPort) {
    if (!SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    TempHome home;
    SimProcess sim;
    const QString path =
        sim.Start(QStringLiteral("hw3000.sim"), {QStringLiteral("--freeze-clock")});
    ASSERT_FALSE(path.isEmpty());
    const CliRun cli = RunCli({QStringLiteral("identify"), QStringLiteral("--port"), path}, 20000);
    EXPECT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    const QStringList lines = cli.out.split(u'\n');
    // Whole lines are compared, so "family: 4" would not be satisfied by "family: 40". Their order
    // and any further lines are left open.
    for (const char* expected :
         {"model: HW3000", "serial-number: 3000-44120", "firmware: 2.14", "family: 4",
          "data-format: HW3000", "measurements: 2", "clock: 09.03.2026 08:05:03"}) {
        EXPECT_TRUE(lines.contains(QString::fromLatin1(expected))) << expected;
    }
}

// Scripts depend on this split: a failure gives exit code 1 and leaves standard output empty, with
// the message on standard error.
TEST(SimIdentification, CliExitsWithTheMessageWhenNoInstrumentAnswers) {
    if (!SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    TempHome home;
    SimProcess sim;
    const QString path = sim.Start(QStringLiteral("hw3000.sim"),
                                   {QStringLiteral("--silent-after"), QStringLiteral("0")});
    ASSERT_FALSE(path.isEmpty());
    const CliRun cli = RunCli({QStringLiteral("identify"), QStringLiteral("--port"), path}, 20000);
    EXPECT_EQ(cli.exitCode, 1);
    EXPECT_TRUE(cli.out.isEmpty());
    // German by default: the shipped text of the message.
    EXPECT_TRUE(cli.err.contains(QStringLiteral("Kommunikationsfehler")));
}

}  // namespace
}  // namespace quarin::test
