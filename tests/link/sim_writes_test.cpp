/*
 * Sends installations, inspectors, clear commands and the clock to a simulated instrument and
 * checks the outcome from several sides. A test fills the database, starts the simulator through
 * Connect and queues the answer to the question it expects before calling the operation. It then
 * looks at the result, the prompts and the display, and in some tests reads the data back over the
 * same link. The transcript comes last, since fetching it destroys the link and stops the
 * simulator.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "db/connection.h"
#include "db/table.h"
#include "link/identification.h"
#include "link/instrument_link.h"
#include "link/instrument_writes.h"
#include "link/link_settings.h"
#include "link/read_out.h"
#include "link/read_out_session.h"
#include "link/termios_serial_port.h"
#include "link_fixture.h"
#include "sim_process.h"
#include "support/temp_home.h"

namespace quarin::test {
namespace {

using db::Value;

// The real link and termios port against quarin-sim, with a main database
// in a temporary home that holds the installations and inspectors to send.
class SimWritesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs with
    // db_ still null. The database file has to be created before it can be opened.
    void SetUp() override {
        if (!SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
        path_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        db::Connection::Create(path_, db::DatabaseKind::Main);
        db_ = db::Connection::Open(path_, db::DatabaseKind::Main);
    }

    // The family is the one the port finder reports, before the type code refines it, which is why
    // hw3000 and hw8000 are both connected as 3. Freezing the clock is added to whatever options
    // the test passes, so clock texts can be compared exactly.
    void Connect(const QString& fixture, int family, QStringList options = {}) {
        options << QStringLiteral("--freeze-clock");
        device_ = sim_.Start(fixture, options);
        ASSERT_FALSE(device_.isEmpty());
        link_ = std::make_unique<InstrumentLink>(services_, std::make_unique<TermiosSerialPort>(),
                                                 std::make_unique<FixedPortFinder>(device_, family),
                                                 pump_);
    }

    // The link goes first, while the simulator is still running, and the transcript is read only
    // after the process has ended. link_ is null afterwards, so display, state and read-back
    // checks belong before this call.
    QList<QByteArray> StopAndTranscript() {
        link_.reset();
        sim_.Stop();
        return sim_.TranscriptCommands();
    }

    // Writes one customer and one installation that share a KID of aid + 100. The aid also goes
    // into street and telephone, so entries can be told apart after the read-back: aid 13 gives
    // KID 113, "Lindenallee 13" and "0761 4013".
    void AddInstallation(std::int64_t aid, const QString& kundennr, const QString& anlagennr,
                         const QString& name) {
        db::Table kunden(*db_, u"Kunden");
        db::Record k = kunden.NewRecord();
        k.Set(u"KID", Value(aid + 100));
        k.Set(u"Kundennr", Value(kundennr));
        k.Set(u"Name1", Value(name));
        k.Set(u"Strasse", Value(QStringLiteral("Lindenallee ") + QString::number(aid)));
        k.Set(u"Plz", Value(QStringLiteral("79098")));
        k.Set(u"Ort", Value(QStringLiteral("Freiburg")));
        k.Set(u"Tel", Value(QStringLiteral("0761 40") + QString::number(aid)));
        kunden.Append(k);
        db::Table anlagen(*db_, u"Anlagen");
        db::Record a = anlagen.NewRecord();
        a.Set(u"KID", Value(aid + 100));
        a.Set(u"AID", Value(aid));
        a.Set(u"Kundennr", Value(kundennr));
        a.Set(u"Anlagennr", Value(anlagennr));
        a.Set(u"Name", Value(QStringLiteral("Heizraum ") + name));
        a.Set(u"Ort", Value(QStringLiteral("Freiburg-Herdern")));
        a.Set(u"Aufstellort", Value(QStringLiteral("Dachboden")));
        a.Set(u"KsHersteller", Value(QStringLiteral("Buderus")));
        a.Set(u"KsLeistung", Value(QStringLiteral("24")));
        a.Set(u"BrHersteller", Value(QStringLiteral("Weishaupt")));
        // The umlaut makes the text encoding part of the test: it must come back unchanged from
        // the instrument.
        a.Set(u"Brennstoff", Value(QStringLiteral("Heizöl EL")));
        a.Set(u"AnlagenArt", Value(QStringLiteral("Niedertemperatur")));
        anlagen.Append(a);
    }

    // Returns what Append gives for the new row, which is the value the tests pass to
    // SendInspectors to select it. Without a pin the field is left unset instead of being written
    // as 0.
    std::int64_t AddInspector(const QString& nr, const QString& name, std::optional<int> pin) {
        db::Table pruefer(*db_, u"Pruefer");
        db::Record p = pruefer.NewRecord();
        p.Set(u"Nr", Value(nr));
        p.Set(u"Name", Value(name));
        p.Set(u"Strasse", Value(QStringLiteral("Schlossbergring 3")));
        p.Set(u"PLZ", Value(QStringLiteral("79098")));
        p.Set(u"Ort", Value(QStringLiteral("Freiburg")));
        p.Set(u"Tel", Value(QStringLiteral("0761 99") + nr));
        if (pin)
            p.Set(u"Pin", Value(*pin));
        return pruefer.Append(p);
    }

    // The instrument's customer entries as the read-out reads them.
    std::vector<DeviceCustomer> ReadBackCustomers() {
        // Identification runs again here because it supplies the customer count that bounds the
        // loop. If it fails the list stays empty, which the size checks of the callers then
        // report.
        std::vector<DeviceCustomer> list;
        if (!IdentifyInstrument(*link_, false))
            return list;
        ReadOutState state;
        ReadOutOptions options;
        records::InlineMeasurementSink sink(*db_);
        // The instrument counts its customers from 1, so the last index equals the count.
        for (int index = 1; index <= link_->State().CustomerCount; ++index) {
            int position = 0;
            // The loader reports through position where it put the entry in state.customers. The
            // entry is taken from there and not from index, which starts at 1.
            if (LoadDeviceCustomer(*link_, sink, options, state, index, &position) !=
                CustomerLoad::Available) {
                // ASSERT macros need a function that returns void, so the failure is recorded and
                // the loop left by hand. The port is still closed below.
                ADD_FAILURE() << "customer " << index << " not readable";
                break;
            }
            list.push_back(state.customers[static_cast<std::size_t>(position)]);
        }
        link_->ClosePort();
        return list;
    }

    QStringList Errors() const { return prompter_.Texts(QStringLiteral("error")); }

    // The order of these members matters. services_ is built from the members above it, and link_
    // stands last so that it is destroyed first, before the simulator, the pump and the services
    // it uses. The database likewise closes before its temporary folder is removed.
    TempHome home_;
    QString path_;
    std::unique_ptr<db::Connection> db_;
    ScriptedPrompter prompter_;
    TableTranslator translator_;
    SilentProgress progress_;
    MemoryTransferLog log_;
    RecordingProgramEnd end_;
    Services services_{prompter_, translator_, progress_, log_, SystemClock::Instance(), end_};
    NoPump pump_;
    SimProcess sim_;
    QString device_;
    std::unique_ptr<InstrumentLink> link_;
};

// Keeps the order of the transcript, so front() on the result is the first such command that was
// sent.
QList<QByteArray> Starting(const QList<QByteArray>& commands, const QByteArray& prefix) {
    QList<QByteArray> list;
    for (const QByteArray& c : commands) {
        if (c.startsWith(prefix))
            list.push_back(c);
    }
    return list;
}

// Matches by prefix: "W303" counts every command of that kind, while a longer text such as
// "W301271828" also pins down the digits after it.
int CountOf(const QList<QByteArray>& commands, const QByteArray& prefix) {
    return static_cast<int>(
        std::count_if(commands.begin(), commands.end(),
                      [&](const QByteArray& c) { return c.startsWith(prefix); }));
}

// Clearing first leaves just the two installations sent, so the count ends at 2; without clearing
// they join the fixture's two and make 4.
struct SendCase {
    const char* fixture;
    int family;
    bool clearFirst;
    int customersAfter;        // the fixture holds 2
    const char* installation;  // as the read-out gives the second one back
};

class SendInstallationsTest : public SimWritesTest,
                              public ::testing::WithParamInterface<SendCase> {};

// Three installations are stored, but only 13 and 11 are sent, in descending order. This tells the
// order of the request from the order of the table and shows that 12 is left out.
TEST_P(SendInstallationsTest, ArriveInTheGivenOrderAndReadBackTheSame) {
    const SendCase& c = GetParam();
    AddInstallation(11, QStringLiteral("0004711"), QStringLiteral("01"), QStringLiteral("Ebner"));
    AddInstallation(12, QStringLiteral("0004712"), QStringLiteral("02"), QStringLiteral("Fuchs"));
    AddInstallation(13, QStringLiteral("0004713"), QStringLiteral("03"), QStringLiteral("Graf"));
    Connect(QString::fromLatin1(c.fixture), c.family);
    prompter_.QueueYesNo(c.clearFirst);

    const WriteResult result = SendInstallations(*link_, *db_, {13, 11});

    EXPECT_EQ(result.sent, 2);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(prompter_.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@MESSKUNDENLOESCHEN")});
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'|').toStdString();
    EXPECT_EQ(link_->Display().Info[0], QStringLiteral("2 @ANLAGENUEBERTRAGEN"));
    // The counts were read again after sending.
    EXPECT_EQ(link_->Display().Customers, QString::number(c.customersAfter));

    const std::vector<DeviceCustomer> back = ReadBackCustomers();
    ASSERT_EQ(static_cast<int>(back.size()), c.customersAfter);
    // New entries stand behind those already in the instrument, so the last two are the ones just
    // sent: positions 2 and 3 of four when nothing was cleared, 0 and 1 otherwise.
    const records::MeasurementCopies& first = back[back.size() - 2].data;
    const records::MeasurementCopies& second = back[back.size() - 1].data;
    EXPECT_EQ(first.KndNr, QStringLiteral("0004713"));
    EXPECT_EQ(first.KName, QStringLiteral("Graf"));
    EXPECT_EQ(first.KStrasse, QStringLiteral("Lindenallee 13"));
    EXPECT_EQ(first.KTel, QStringLiteral("0761 4013"));
    EXPECT_EQ(first.AName, QStringLiteral("Heizraum Graf"));
    EXPECT_EQ(first.AOrt, QStringLiteral("Freiburg-Herdern"));
    EXPECT_EQ(first.KsHersteller, QStringLiteral("Buderus"));
    EXPECT_EQ(first.KsLeistung, QStringLiteral("24"));
    EXPECT_EQ(first.BrHersteller, QStringLiteral("Weishaupt"));
    EXPECT_EQ(first.Brennstoff, QStringLiteral("Heizöl EL"));
    EXPECT_EQ(first.AArt, QStringLiteral("Niedertemperatur"));
    EXPECT_EQ(second.KndNr, QStringLiteral("0004711"));
    EXPECT_EQ(second.ANr, QString::fromLatin1(c.installation));

    const QList<QByteArray> commands = StopAndTranscript();
    EXPECT_EQ(CountOf(commands, "W301"), c.clearFirst ? 1 : 0);
    // On these instruments an installation travels in four parts, so two of them make 8 commands.
    EXPECT_EQ(CountOf(commands, "W303"), 8);
    if (c.clearFirst) {
        // The clear has to come before the first part is written, or it would wipe out what was
        // just sent.
        EXPECT_LT(commands.indexOf("W301271828"),
                  commands.indexOf(Starting(commands, "W303").front()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SendInstallationsTest,
    ::testing::Values(SendCase{"hw8000.sim", 3, true, 2, "01"},
                      SendCase{"hw3000.sim", 3, false, 4, "01"}),
    [](const ::testing::TestParamInfo<SendCase>& p) {
        // The prefix tells the variants apart in the test list, as in "cleared_hw8000" and
        // "added_hw3000".
        return std::string(p.param.clearFirst ? "cleared_" : "added_") +
               QString::fromLatin1(p.param.fixture).section(u'.', 0, 0).toStdString();
    });

// This instrument takes an installation in a single W303 with a two-digit number. "7" fits and is
// padded to "07", while "123" does not fit, so that installation is skipped and the result is one
// sent and not complete.
TEST_F(SimWritesTest, OneLineInstrumentIsToldFirstAndNumbersAbove99StayOnThePc) {
    AddInstallation(21, QStringLiteral("0000815"), QStringLiteral("7"), QStringLiteral("Huber"));
    AddInstallation(22, QStringLiteral("0000816"), QStringLiteral("123"), QStringLiteral("Ilg"));
    Connect(QStringLiteral("td6.sim"), 1);
    prompter_.QueueYesNo(false);

    const WriteResult result = SendInstallations(*link_, *db_, {21, 22});

    EXPECT_EQ(result.sent, 1);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(prompter_.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@ACHTUNG2STELLIG\r@VERARBEITENANPASSEN")});
    // The message came before anything was written.
    ASSERT_GE(prompter_.Log().size(), 2u);
    EXPECT_EQ(prompter_.Log()[1].kind, QStringLiteral("info"));

    // The fixture's two customers were kept, so the one new entry makes three and stands at index
    // 2.
    const std::vector<DeviceCustomer> back = ReadBackCustomers();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].data.KndNr, QStringLiteral("0000815"));
    EXPECT_EQ(back[2].data.ANr, QStringLiteral("07"));
    EXPECT_EQ(back[2].data.KName, QStringLiteral("Huber"));

    const QList<QByteArray> commands = StopAndTranscript();
    // The format was asked inside the operation.
    EXPECT_GE(CountOf(commands, "W3071"), 2);
    EXPECT_EQ(CountOf(commands, "W303"), 1);
    // The whole command is compared, spaces included, because the fields are told apart by their
    // column and not by a separator.
    EXPECT_EQ(Starting(commands, "W303").front(),
              QByteArray("W3030000815         07Huber                   "));
}

// The simulator has room for one new installation. The first is stored, the second is refused
// after its parts have been sent, and the third is not tried: it would have raised the W303 count
// from 8 to 12.
TEST_F(SimWritesTest, MemoryFullStopsSendingWithOneMessage) {
    for (int i = 1; i <= 3; ++i)
        AddInstallation(30 + i, QStringLiteral("000090") + QString::number(i), QStringLiteral("01"),
                        QStringLiteral("Kunde ") + QString::number(i));
    Connect(QStringLiteral("hw3000.sim"), 3,
            {QStringLiteral("--memory-full-after"), QStringLiteral("1")});
    prompter_.QueueYesNo(false);

    const WriteResult result = SendInstallations(*link_, *db_, {31, 32, 33});

    EXPECT_EQ(result.sent, 1);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("@SPEICHERFEHLER")});
    // One installation did arrive, but the line announcing a finished transfer stays empty because
    // the run broke off.
    EXPECT_TRUE(link_->Display().Info[0].isEmpty());
    const QList<QByteArray> commands = StopAndTranscript();
    // The refused installation's four parts, then nothing more.
    EXPECT_EQ(CountOf(commands, "W303"), 8);
}

// Seitz is requested before Weber although stored after him, and Brandt is not requested at all.
// The rows read back must follow the request, and the count must drop to the two sent.
TEST_F(SimWritesTest, InspectorsReplaceTheInstrumentsAndReadBackTheSame) {
    const std::int64_t weber = AddInspector(QStringLiteral("7"), QStringLiteral("Jonas Weber"), 5);
    AddInspector(QStringLiteral("8"), QStringLiteral("Eva Brandt"), std::nullopt);
    const std::int64_t seitz =
        AddInspector(QStringLiteral("12"), QStringLiteral("Lea Seitz"), 4711);
    Connect(QStringLiteral("hw3000.sim"), 3);
    prompter_.QueueYesNo(true);

    const WriteResult result = SendInspectors(*link_, *db_, {seitz, weber});

    EXPECT_EQ(result.sent, 2);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(prompter_.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@PRUEFERWERDENGELOESCHT")});
    EXPECT_EQ(link_->Display().Info[0], QStringLiteral("2 @PRUEFERUEBERTRAGEN"));
    EXPECT_EQ(link_->Display().Inspectors, QStringLiteral("2"));

    // Read back with "Prüfer vom Gerät holen" into an empty database.
    const QString otherPath = home_.File(QStringLiteral("other.ABS"));
    // Fetching into a second database makes sure the rows checked came from the instrument and are
    // not those AddInspector wrote.
    db::Connection::Create(otherPath, db::DatabaseKind::Main);
    std::unique_ptr<db::Connection> other = db::Connection::Open(otherPath, db::DatabaseKind::Main);
    ASSERT_EQ(FetchInspectors(*link_, *other), std::optional<int>(2));
    const std::vector<db::Record> rows = db::Table(*other, u"Pruefer").All();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text(u"Nr"), QStringLiteral("12"));
    EXPECT_EQ(rows[0].Text(u"Name"), QStringLiteral("Lea Seitz"));
    EXPECT_EQ(rows[0].Int(u"Pin"), 4711);
    EXPECT_EQ(rows[1].Text(u"Nr"), QStringLiteral("7"));
    EXPECT_EQ(rows[1].Text(u"Strasse"), QStringLiteral("Schlossbergring 3"));
    EXPECT_EQ(rows[1].Text(u"Tel"), QStringLiteral("0761 997"));
    EXPECT_EQ(rows[1].Int(u"Pin"), 5);

    const QList<QByteArray> commands = StopAndTranscript();
    // The old inspectors are cleared once for the whole transfer, and each new one then takes a
    // single W306.
    EXPECT_EQ(CountOf(commands, "W911314159101"), 1);
    EXPECT_EQ(CountOf(commands, "W306"), 2);
}

// Declining means something different here than for installations. There a "no" still sends and
// adds to what is stored; here it ends the operation, with neither a clear nor a write and without
// an error.
TEST_F(SimWritesTest, DecliningToReplaceTheInspectorsSendsNothing) {
    const std::int64_t weber = AddInspector(QStringLiteral("7"), QStringLiteral("Jonas Weber"), 5);
    Connect(QStringLiteral("hw3000.sim"), 3);
    prompter_.QueueYesNo(false);

    const WriteResult result = SendInspectors(*link_, *db_, {weber});

    EXPECT_EQ(result.sent, 0);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(Errors().isEmpty());
    const QList<QByteArray> commands = StopAndTranscript();
    EXPECT_EQ(CountOf(commands, "W911"), 0);
    EXPECT_EQ(CountOf(commands, "W306"), 0);
}

// The clear command depends on the instrument. td6 clears its measurements with W301271828, the
// same command that clears the customers of hw8000 in the send test, so the two must not be mixed
// up.
struct ClearCase {
    const char* fixture;
    int family;
    const char* command;
};

class ClearMemoryTest : public SimWritesTest, public ::testing::WithParamInterface<ClearCase> {};

// Success is judged by the instrument's own count, which is read again after the clear and must
// have gone from 2 to 0.
TEST_P(ClearMemoryTest, ThenTheInstrumentReportsNoMeasurements) {
    const ClearCase& c = GetParam();
    Connect(QString::fromLatin1(c.fixture), c.family);
    prompter_.QueueYesNo(true);

    EXPECT_TRUE(ClearMeasurementMemory(*link_));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'|').toStdString();
    EXPECT_EQ(link_->Display().Info[0], QStringLiteral("@SPEICHERGELEERT"));
    EXPECT_EQ(link_->Display().Measurements, QStringLiteral("0"));
    const QList<QByteArray> commands = StopAndTranscript();
    EXPECT_EQ(CountOf(commands, c.command), 1);
    // R301 after the clear is what told the count.
    EXPECT_GT(commands.lastIndexOf("R301"), commands.indexOf(c.command));
}

INSTANTIATE_TEST_SUITE_P(
    Families, ClearMemoryTest,
    ::testing::Values(ClearCase{"hw8000.sim", 3, "W911314159100"},
                      ClearCase{"td6.sim", 1, "W301271828"}),
    [](const ::testing::TestParamInfo<ClearCase>& p) {
        return QString::fromLatin1(p.param.fixture).section(u'.', 0, 0).toStdString();
    });

// With this guard the instrument turns the clear down. The operation must then return false, show
// its own error in place of the success text, and leave the displayed count at the fixture's 2.
TEST_F(SimWritesTest, ARefusedClearIsNotReportedAsDone) {
    prefs::SetSelectiveClearGuard(QStringLiteral("000000"));
    Connect(QStringLiteral("hw8000.sim"), 3);
    prompter_.QueueYesNo(true);

    EXPECT_FALSE(ClearMeasurementMemory(*link_));
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("@SPEICHERNICHTGELEERT")});
    EXPECT_TRUE(link_->Display().Info[0].isEmpty());
    EXPECT_EQ(link_->Display().Measurements, QStringLiteral("2"));
}

// An empty transcript means that the question comes before any traffic: not even the R001 that
// opens an identification was sent.
TEST_F(SimWritesTest, DecliningToClearTouchesNothing) {
    Connect(QStringLiteral("hw8000.sim"), 3);
    prompter_.QueueYesNo(false);
    EXPECT_FALSE(ClearMeasurementMemory(*link_));
    EXPECT_TRUE(StopAndTranscript().isEmpty());
}

// The time goes out as twelve digits, from a two-digit year down to the seconds: 23 November 2027,
// 17:42:09 becomes 271123174209 after W148. It differs from the fixture's clock, so the displayed
// text must come from a new reading, and the frozen clock keeps the seconds equal.
TEST_F(SimWritesTest, SettingTheClockSendsThePcTimeAndReadsItBack) {
    Connect(QStringLiteral("hw3000.sim"), 3);

    EXPECT_TRUE(SetInstrumentClock(*link_, QDateTime(QDate(2027, 11, 23), QTime(17, 42, 9))));
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(link_->Display().Info[0], QStringLiteral("@UHRZEITGESETZT"));
    EXPECT_EQ(link_->Display().Clock, QStringLiteral("23.11.2027 17:42:09"));
    const QList<QByteArray> commands = StopAndTranscript();
    EXPECT_EQ(CountOf(commands, "W148271123174209"), 1);
}

// The failure must be reported once, although sending involves several steps that each need a
// reply, and the port must not stay open afterwards.
TEST_F(SimWritesTest, ASilentInstrumentGivesOneCommunicationError) {
    AddInstallation(41, QStringLiteral("0000901"), QStringLiteral("01"), QStringLiteral("Jung"));
    Connect(QStringLiteral("hw3000.sim"), 3,
            {QStringLiteral("--silent-after"), QStringLiteral("0")});
    const WriteResult result = SendInstallations(*link_, *db_, {41});
    EXPECT_EQ(result.sent, 0);
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("@KOMMUNIKATIONSFEHLER")});
    EXPECT_FALSE(link_->PortOpen());
}

}  // namespace
}  // namespace quarin::test
