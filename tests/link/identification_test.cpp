/*
 * Checks how an instrument is identified over a scripted serial port: the order of commands, the
 * state and display filled from the replies, and what is reported when replies fail to come. Most
 * tests load a reply table into the port of a LinkFixture, run the identification and compare the
 * results. The parameterized test runs the whole sequence for a list of instrument families; the
 * others deal with silence, a port that will not open, a break halfway and unusual replies. Time
 * comes from the fixture's fake clock, so time-outs can be measured without waiting.
 */
#include <gtest/gtest.h>

#include "link/identification.h"
#include "link/instrument_link.h"
#include "link_fixture.h"

namespace quarin::test {
namespace {

// A header of 12 measurements, 34 customers, 5 inspectors, long installation
// numbers; 20 fuels; a clock at the last second of a leap day.
const QHash<QByteArray, QByteArray> kCommonReplies{
    {"R004", "12-3456789"},   {"R002", "V2.05"},        {"R301", "0001200034000000000501"},
    {"R402", "20;Erdgas E;"}, {"R148", "240229235959"},
};

// One instrument as found on the port, followed by what the identification must make of it.
struct FamilyCase {
    const char* name;
    // The family the port finder suggests. 0 means it knows none, and 3 is shared by several
    // families.
    int usbFamily;
    QByteArray deviceName;
    QByteArray w3071;  // empty: not a command this family gets
    // The family after the name reply has been taken into account; it can differ from the
    // suggested one.
    int family;
    // Not always the start of the device name: a TD4-GX gets TD6.
    const char* typeCode;
    const char* dataFormat;
    // Where W3071 is sent, OK makes this true and the other replies in the list make it false.
    // Families that do not get the command are extended without asking.
    bool extended;
};

class IdentifyFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(IdentifyFamily, FillsStateAndDisplayInTheFixedCommandOrder) {
    const FamilyCase& c = GetParam();
    LinkFixture f({{QStringLiteral("/dev/ttyUSB0"), c.usbFamily, 115200}});
    QHash<QByteArray, QByteArray> replies = kCommonReplies;
    replies.insert("R001", c.deviceName);
    // An entry is added only for families that are asked. If another family were sent W3071, the
    // command would go unanswered and the list of commands would differ.
    if (!c.w3071.isEmpty())
        replies.insert("W3071", c.w3071);
    f.port->SetTable(replies);

    ASSERT_TRUE(RunInfo(*f.link));

    // The name is asked three times before anything else. W3071 comes after the firmware version
    // and before the header.
    QList<QByteArray> expected{"R001", "R001", "R001", "R004", "R002"};
    if (!c.w3071.isEmpty())
        expected.push_back("W3071");
    expected.append({"R301", "R402", "R148"});
    EXPECT_EQ(f.port->Commands(), expected);

    const InstrumentState& s = f.link->State();
    EXPECT_EQ(s.Family, c.family);
    EXPECT_EQ(s.TypeCode, QString::fromLatin1(c.typeCode));
    EXPECT_EQ(s.ExtendedFormat, c.extended);
    EXPECT_EQ(s.SerialNumber, QStringLiteral("12-3456789"));
    EXPECT_EQ(s.FirmwareVersion, QStringLiteral("V2.05"));
    EXPECT_EQ(s.MeasurementCount, 12);
    EXPECT_EQ(s.CustomerCount, 34);
    EXPECT_EQ(s.InspectorCount, 5);
    EXPECT_TRUE(s.LongInstallationNumbers);
    // The instrument reports 20 in front of the first semicolon, but the count is limited to 16.
    EXPECT_EQ(s.FuelCount, 16);
    EXPECT_TRUE(s.Identified);
    EXPECT_FALSE(s.CommFailed);

    const InstrumentDisplay& d = f.link->Display();
    // The display keeps the name as the instrument sent it, even where type code and data format
    // are derived from it.
    EXPECT_EQ(d.Device, QString::fromLatin1(c.deviceName));
    EXPECT_EQ(d.SerialNumber, QStringLiteral("12-3456789"));
    EXPECT_EQ(d.Firmware, QStringLiteral("V2.05"));
    EXPECT_EQ(d.DataFormat, QString::fromLatin1(c.dataFormat));
    EXPECT_EQ(d.Measurements, QStringLiteral("12"));
    EXPECT_EQ(d.Customers, QStringLiteral("34"));
    EXPECT_EQ(d.Inspectors, QStringLiteral("5"));
    EXPECT_EQ(d.Fuels, QStringLiteral("16"));
    // From 240229235959, so a leap day must be accepted as a valid date.
    EXPECT_EQ(d.Clock, QStringLiteral("29.02.2024 23:59:59"));

    // The "Info" run closes the port behind itself and shows nothing.
    EXPECT_FALSE(f.link->PortOpen());
    EXPECT_TRUE(f.Errors().isEmpty());
}

// Suggested family 3 ends up as 3, 4 or 5 depending on whether the name starts with TB2000, HW3000
// or HW8000. The function at the end turns the name field into the test's suffix, so those names
// must be unique and contain just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Link, IdentifyFamily,
    ::testing::Values(FamilyCase{"Rq110Extended", 2, "RQ110 V3", "OK", 2, "RQ110", "RQ110+", true},
                      FamilyCase{"Rq110Plain", 2, "RQ110 V1", "?", 2, "RQ110", "RQ110", false},
                      FamilyCase{"Td4Extended", 1, "TD4-GX", "OK", 1, "TD6", "TD6-GX", true},
                      FamilyCase{"Td6Plain", 1, "TD6 1.2", "NO", 1, "TD6", "TD6", false},
                      FamilyCase{"Tb2000", 3, "TB2000 1.0", "", 3, "TB2", "TB2000", true},
                      FamilyCase{"Hw3000OnSharedId", 3, "HW3000", "", 4, "HW3", "HW3000", true},
                      FamilyCase{"Hw8000OnSharedId", 3, "HW8000 Pro", "", 5, "HW8", "HW8000", true},
                      FamilyCase{"Tc5200", 6, "TC5200", "", 6, "TC", "TC5200", true},
                      FamilyCase{"Hw3500", 7, "HW3500", "", 7, "HW35", "HW3500", true},
                      // A port named in the settings without a family learns it from the name.
                      FamilyCase{"ExplicitPortHw8", 0, "HW8000", "", 5, "HW8", "HW8000", true},
                      FamilyCase{"ExplicitPortRq110", 0, "RQ110", "OK", 2, "RQ110", "RQ110+",
                                 true}),
    [](const ::testing::TestParamInfo<FamilyCase>& p) { return std::string(p.param.name); });

TEST(Identification, SilentInstrumentWaitsOnceAndReportsOnce) {
    LinkFixture f;
    // Measured on the fake clock, which the link's waits move forward.
    const std::int64_t start = f.clock.MonotonicMs();
    EXPECT_FALSE(IdentifyInstrument(*f.link, true));
    const std::int64_t waited = f.clock.MonotonicMs() - start;
    // One 5 s time-out and the two short drains after it.
    EXPECT_GT(waited, 4900);
    EXPECT_LT(waited, 5400);
    // A failed exchange ends the identification: the second and third R001 are not sent.
    EXPECT_EQ(f.port->Commands(), QList<QByteArray>{"R001"});
    EXPECT_EQ(f.Errors(), QStringList{QStringLiteral("@KOMMUNIKATIONSFEHLER")});
    EXPECT_TRUE(f.link->State().CommFailed);
    EXPECT_FALSE(f.link->State().Identified);
}

TEST(Identification, NoInstrumentAtAllIsReportedAsCommunicationError) {
    // An empty list means the finder has no port to offer. This gives the communication error,
    // unlike a port that is found but refuses to open.
    LinkFixture f(std::vector<PortCandidate>{});
    EXPECT_FALSE(IdentifyInstrument(*f.link, true));
    EXPECT_EQ(f.Errors(), QStringList{QStringLiteral("@KOMMUNIKATIONSFEHLER")});
    EXPECT_TRUE(f.link->State().CommFailed);
}

// A port that will not open has told the user so; the identification's own
// failure text would only repeat it. The next operation reports afresh.
TEST(Identification, AnInstrumentThatCannotBeOpenedIsReportedOnce) {
    LinkFixture f({{QStringLiteral("/dev/ttyUSB0"), 3, 115200}});
    f.port->RefuseOpen(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(IdentifyInstrument(*f.link, true));
    // Comparing the whole list also shows that no communication error was added.
    EXPECT_EQ(f.Errors(), QStringList{QStringLiteral("@RQ110NICHTGEFUNDEN")});
    EXPECT_FALSE(IdentifyInstrument(*f.link, true));
    EXPECT_EQ(f.Errors(), (QStringList{QStringLiteral("@RQ110NICHTGEFUNDEN"),
                                       QStringLiteral("@RQ110NICHTGEFUNDEN")}));
}

TEST(Identification, FailureHalfwayKeepsWhatWasReadAndStopsSending) {
    LinkFixture f;
    // R002 is missing from the table, so the third kind of command is the first to fail.
    f.port->SetTable({{"R001", "TB2000"}, {"R004", "12-3456789"}});
    EXPECT_FALSE(IdentifyInstrument(*f.link, false));
    EXPECT_EQ(f.port->Commands(), (QList<QByteArray>{"R001", "R001", "R001", "R004", "R002"}));
    EXPECT_EQ(f.link->Display().Device, QStringLiteral("TB2000"));
    EXPECT_EQ(f.link->Display().SerialNumber, QStringLiteral("12-3456789"));
    // The dash stays because no firmware reply arrived, while the device name and serial number
    // read before it are kept.
    EXPECT_EQ(f.link->Display().Firmware, QStringLiteral("-"));
    EXPECT_EQ(f.Errors(), QStringList{QStringLiteral("@KOMMUNIKATIONSFEHLER")});
}

TEST(Identification, OnlyTheThirdNameReplyCounts) {
    LinkFixture f;
    // Counts the R001 commands, so that each of the three can get a different reply.
    int asked = 0;
    f.port->SetResponder(
        [&](const QByteArray& command) -> std::optional<ScriptedSerialPort::Reply> {
            if (command == "R001") {
                ++asked;
                // A first reply with stale bytes and a line end, as after a reset.
                if (asked == 1)
                    return ScriptedSerialPort::Reply{"\x13garbage\r\n", 0, 0};
                // A readable but wrong name: if the second reply counted, the device label would
                // show HW3.
                if (asked == 2)
                    return ScriptedSerialPort::Line("HW3");
                return ScriptedSerialPort::Line("HW8000");
            }
            const auto it = kCommonReplies.find(command);
            if (it == kCommonReplies.end())
                return std::nullopt;
            return ScriptedSerialPort::Line(it.value());
        });
    ASSERT_TRUE(IdentifyInstrument(*f.link, false));
    EXPECT_EQ(f.link->Display().Device, QStringLiteral("HW8000"));
    EXPECT_EQ(f.link->State().Family, 5);
    // The identification itself leaves the port open here, whereas the Info run above closes it.
    EXPECT_TRUE(f.link->PortOpen());
}

TEST(Identification, ClockLabelReturnsToDashAfterFourSeconds) {
    LinkFixture f;
    QHash<QByteArray, QByteArray> replies = kCommonReplies;
    // TB2000 is not asked W3071, so the common replies and a name are enough for a full
    // identification.
    replies.insert("R001", "TB2000");
    f.port->SetTable(replies);
    ASSERT_TRUE(IdentifyInstrument(*f.link, true));
    ASSERT_NE(f.link->Display().Clock, QStringLiteral("-"));
    // 38 steps of 100 ms make 3.8 s, just short of the limit. Service is called after each step
    // because the label is reset from there.
    for (int ms = 0; ms < 3800; ms += 100) {
        f.clock.Advance(100);
        f.link->Service();
    }
    EXPECT_NE(f.link->Display().Clock, QStringLiteral("-"));
    // Three more steps bring the total to 4.1 s, past the limit.
    for (int ms = 0; ms < 300; ms += 100) {
        f.clock.Advance(100);
        f.link->Service();
    }
    EXPECT_EQ(f.link->Display().Clock, QStringLiteral("-"));
}

TEST(Identification, FuelCountsUpToSixteenAreShownAsTheyAre) {
    struct Case {
        QByteArray reply;
        int shown;
    };
    // The number before the first semicolon is kept within 0 to 16: 17 becomes 16, and an empty or
    // negative number becomes 0.
    for (const Case& c : {Case{"5;Heizoel EL;", 5}, Case{"16;", 16}, Case{"17;", 16}, Case{";", 0},
                          Case{"-3;", 0}}) {
        SCOPED_TRACE(c.reply.toStdString());
        LinkFixture f;
        QHash<QByteArray, QByteArray> replies = kCommonReplies;
        replies.insert("R001", "TB2000");
        // QHash::insert replaces the common R402 reply; a second entry is not added.
        replies.insert("R402", c.reply);
        f.port->SetTable(replies);
        ASSERT_TRUE(IdentifyInstrument(*f.link, true));
        EXPECT_EQ(f.link->State().FuelCount, c.shown);
    }
}

TEST(Identification, ShortHeaderReadsMissingCountsAsZero) {
    LinkFixture f;
    QHash<QByteArray, QByteArray> replies = kCommonReplies;
    replies.insert("R001", "TB2000");
    // Five characters, padded with blanks, fill just the measurement count. The other fields lie
    // beyond the end of the reply.
    replies.insert("R301", "    7");
    f.port->SetTable(replies);
    ASSERT_TRUE(IdentifyInstrument(*f.link, true));
    EXPECT_EQ(f.link->State().MeasurementCount, 7);
    EXPECT_EQ(f.link->State().CustomerCount, 0);
    EXPECT_EQ(f.link->State().InspectorCount, 0);
    EXPECT_FALSE(f.link->State().LongInstallationNumbers);
}

}  // namespace
}  // namespace quarin::test
