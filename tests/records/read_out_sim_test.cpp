/*
 * Runs whole instrument read-outs against the simulator over a serial device and checks the stored
 * database, the commands sent and the messages shown. Tests usually go through ReadFixture, which
 * starts a simulator, lets ReadOut write into db_, stops the simulator and returns the result with
 * the recorded commands. Expected value rows and curves come from golden case files. Database,
 * prompter and log belong to the fixture and last for a whole test, so a second read-out meets
 * what the first one stored. Parameterised suites repeat the same checks for further instrument
 * families.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>
#include <QFile>

#include "base/clock.h"
#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/table.h"
#include "golden_rows.h"
#include "link/identification.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/read_out.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"
#include "records/measurement_store.h"
#include "records/stored_rows.h"
#include "support/cli_run.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"
#include "support/test_services.h"

namespace quarin {
namespace {

using db::Value;
using test::SimProcess;

// The real link, termios port and clock against quarin-sim, into a fresh
// main database in a temporary home.
class ReadOutSimTest : public testing::Test {
protected:
    // A missing simulator fails the test instead of skipping it, so the gap cannot pass unnoticed.
    // FAIL returns from SetUp, and googletest then leaves out the test body, so no test runs with
    // a null db_.
    void SetUp() override {
        if (!SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
        path_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        db::Connection::Create(path_, db::DatabaseKind::Main);
        db_ = db::Connection::Open(path_, db::DatabaseKind::Main);
    }

    // What one read-out leaves for the checks. The commands come from the simulator's transcript,
    // not from the link, so they show what arrived at the other end; the lines are those ReadOut
    // reported through its callback, in the order it reported them.
    struct Run {
        ReadOutResult result;
        QList<QByteArray> commands;
        std::vector<ReadOutLine> lines;
    };

    // `fixture`: a name in the simulator's fixtures, or a full path.
    Run ReadFixture(const QString& fixture, const ReadOutOptions& options,
                    const QStringList& simOptions = {}, int family = 3) {
        // Each call has its own simulator and link, while db_, the prompter and the log carry
        // over. The family number goes to the port finder together with the device; it does not
        // single out one instrument, since HW8, HW3 and TB2000 fixtures are all read with 3 in
        // these tests.
        Run run;
        SimProcess sim;
        const QString device = sim.Start(fixture, simOptions);
        // ASSERT_FALSE works only in a function that returns void, so a failed start is recorded
        // here and the call carries on to return a Run.
        EXPECT_FALSE(device.isEmpty());
        NoPump pump;
        InstrumentLink link(seams_.services, std::make_unique<TermiosSerialPort>(),
                            std::make_unique<FixedPortFinder>(device, family), pump);
        run.result = ReadOut(link, *db_, options,
                             [&run](const ReadOutLine& line) { run.lines.push_back(line); });
        // The display belongs to link, which ends with this function, so the texts are copied into
        // the fixture for checks after the call. A further ReadFixture overwrites them.
        info_ = link.Display().Info;
        fuelsShown_ = link.Display().Fuels;
        // The simulator is stopped before its transcript is read, so the file is not being written
        // to at that moment.
        sim.Stop();
        run.commands = sim.TranscriptCommands();
        return run;
    }

    // Stores a customer and one installation of it, linked by KID. The KID is aid + 100, so aid 41
    // gives 141, and a mix-up of the two numbers would show. Both names end in "(Stamm)" to tell
    // this master data from the instrument's own texts. The interval of 12 is what moves the next
    // date from 2026-03-05 to 2027-03-05 in the HW8 test.
    void AddInstallation(const QString& kundennr, const QString& anlagennr, std::int64_t aid) {
        db::Table kunden(*db_, u"Kunden");
        db::Record k = kunden.NewRecord();
        k.Set(u"KID", Value(aid + 100));
        k.Set(u"Kundennr", Value(kundennr));
        k.Set(u"Name1", Value(QStringLiteral("Köhler, Andrea (Stamm)")));
        kunden.Append(k);
        db::Table anlagen(*db_, u"Anlagen");
        db::Record a = anlagen.NewRecord();
        a.Set(u"KID", Value(aid + 100));
        a.Set(u"AID", Value(aid));
        a.Set(u"Kundennr", Value(kundennr));
        a.Set(u"Anlagennr", Value(anlagennr));
        a.Set(u"Name", Value(QStringLiteral("Heizraum (Stamm)")));
        a.Set(u"Messart1Intervall", Value(12));
        anlagen.Append(a);
    }

    std::int64_t Count(QStringView table) { return db::Table(*db_, table).Count(); }

    std::vector<db::Record> Measurements() { return test::StoredMeasurements(*db_); }
    QString IntegrityCheck() { return test::IntegrityCheck(*db_); }

    static QStringList GoldenRows(const QString& caseFile) {
        return test::GoldenCaseRows(caseFile);
    }

    // The curve block a golden case expects, its lines joined as stored.
    static QString GoldenCurve(const QString& caseFile) {
        // The macro is a string literal, so the compiler joins it with the folder name next to it.
        QFile file(QStringLiteral(QUARIN_TEST_DATA_DIR "/golden/") + caseFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Only lines that begin with "curve" and a tab count; mid(6) cuts off those six characters
        // and keeps leading blanks, which are part of the stored layout. A case without such lines
        // gives an empty string, which then demands an empty tStrings.
        QStringList lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.startsWith(QStringLiteral("curve\t")))
                lines << line.mid(6);
        }
        return lines.join(QStringLiteral("\r\n"));
    }

    // The values of one stored measurement as tab-separated texts, in the form GoldenRows gives
    // them, so the two lists compare directly. Load returns an optional that is dereferenced
    // unchecked: mid must name a stored measurement.
    QStringList StoredRows(std::int64_t mid) {
        return test::GoldenRowTexts(records::MeasurementStore(*db_).Load(mid)->values);
    }

    // Members are destroyed in reverse order, so db_ closes its file before home_ goes. Keep home_
    // ahead of db_.
    test::TempHome home_;
    QString path_;
    std::unique_ptr<db::Connection> db_;
    // The system clock, because the link talks to a separate process through a real port and its
    // waits have to pass in real time.
    test::TestServices seams_{SystemClock::Instance()};
    // The display texts of the latest ReadFixture call; they are empty until the first one.
    std::array<QString, 4> info_;
    QString fuelsShown_;
};

// The conversation expected for the HW8 fixture, 45 commands. R302 with a zero-based number asks
// for a record, R3031 to R3034 for the parts of a customer, R305 for a block. A customer is asked
// for after the first record that refers to it and not again: customer 0 follows record 0,
// customer 1 follows record 1. Block numbers are padded with blanks to five characters. The
// dropped-line test depends on the positions in this list, so a change here moves its cut points.
QList<QByteArray> Hw8Commands() {
    return {"R001",      "R001",      "R004",      "R002",      "R402",      "R40101",
            "R40102",    "R301",      "R30600000", "R30600001", "R411",      "R412  0",
            "R412  1",   "R412  2",   "R30200000", "R30310000", "R30320000", "R30330000",
            "R30340000", "R305    2", "R305    7", "R30200001", "R30310001", "R30320001",
            "R30330001", "R30340001", "R305    9", "R30200002", "R30200003", "R305   19",
            "R305   22", "R305   23", "R30200004", "R305   29", "R305   34", "R30200005",
            "R305   39", "R30200006", "R305   50", "R305   49", "R305   54", "R30200007",
            "R305   59", "R305   64", "R30200008"};
}

// Only the first customer gets a stored installation, so a single read-out covers both cases:
// record 0 is linked to master data, record 1 keeps what the instrument sent.
TEST_F(ReadOutSimTest, ReadsEveryHw8KindWithItsBlocksCustomersAndInstallationLink) {
    AddInstallation(QStringLiteral("1000123"), QStringLiteral("01"), 41);
    const Run run = ReadFixture(QStringLiteral("hw8_readout.sim"), ReadOutOptions{});
    EXPECT_EQ(run.commands, Hw8Commands());
    EXPECT_FALSE(run.result.linkError);
    EXPECT_EQ(run.result.measurementCount, 9);
    EXPECT_EQ(run.result.imported, 9);
    EXPECT_TRUE(seams_.prompter.Texts(QStringLiteral("error")).isEmpty());
    EXPECT_EQ(info_[0], QStringLiteral("  9 @MESSUNGENUEBERNOMMEN"));
    EXPECT_EQ(info_[1], QString());

    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), 9u);
    // The kinds in memory order; stored measurements are expected in that same order, so the index
    // ties each one to its record.
    const int kinds[] = {402, 402, 422, 421, 423, 423, 403, 404, 401};
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].Int(u"Messart"), kinds[i]) << i;
        // The TID counts records from 1 with four digits: the record fetched as R30200000 becomes
        // "00001/0001".
        EXPECT_EQ(stored[i].Text(u"TID"), QStringLiteral("00001/") + ZeroPad(int(i) + 1, 4));
        EXPECT_EQ(stored[i].Text(u"Typname"), QStringLiteral("HW8000"));
        EXPECT_EQ(stored[i].Int(u"Importquelle"), 1);
    }
    const db::Record& first = stored[0];
    // After the H come the kind, 402, and the time as 2603051001, which is the 2026-03-05 10:01
    // checked in the next line.
    EXPECT_EQ(first.Text(u"Messnr"), QStringLiteral("H4022603051001005023"));
    EXPECT_EQ(first.Text(u"Zeit"), QStringLiteral("2026-03-05 10:01:00"));
    EXPECT_EQ(first.Text(u"SerNr"), QStringLiteral("8000-50233"));
    EXPECT_EQ(first.Text(u"Bezeichnung"), QStringLiteral("@ABGASMESSUNG"));
    EXPECT_EQ(first.Text(u"Kommentar"), QStringLiteral("Kessel gereinigt"));
    // KNDAUTO: the installation of customer 1000123/01 exists, so its master
    // data replaces the instrument's texts.
    EXPECT_EQ(first.Int(u"AID"), 41);
    EXPECT_EQ(first.Text(u"KName"), QStringLiteral("Köhler, Andrea (Stamm)"));
    EXPECT_EQ(first.Text(u"AName"), QStringLiteral("Heizraum (Stamm)"));
    EXPECT_EQ(first.Text(u"PrName"), QStringLiteral("Jonas Sommer"));
    EXPECT_EQ(first.Text(u"PrNr"), QStringLiteral("7"));
    // Customer 2 is not in the database: the instrument's texts, normalised
    // numbers (456 with 7 digits, a blank installation number as 01).
    const db::Record& second = stored[1];
    EXPECT_TRUE(second.Get(u"AID").IsNull());
    EXPECT_EQ(second.Text(u"KndNr"), QStringLiteral("0000456"));
    EXPECT_EQ(second.Text(u"ANr"), QStringLiteral("01"));
    EXPECT_EQ(second.Text(u"KName"), QStringLiteral("Peter Lang"));
    EXPECT_EQ(second.Text(u"AName"), QStringLiteral("Werkstatt"));
    EXPECT_EQ(second.Text(u"BrHersteller"), QStringLiteral("Weishaupt"));
    EXPECT_EQ(second.Text(u"Brennstoff"), QStringLiteral("Heizöl EL"));
    EXPECT_EQ(second.Text(u"AArt"), QStringLiteral("Niedertemperaturkessel"));
    EXPECT_EQ(second.Text(u"KsLeistung"), QString());
    EXPECT_TRUE(stored[4].Text(u"KndNr").isEmpty());

    // The decoded rows are the golden cases' rows, through the whole line.
    EXPECT_EQ(StoredRows(first.Int(u"MID")),
              GoldenRows(QStringLiteral("402_v1_variant0_full.case")));
    EXPECT_EQ(StoredRows(stored[3].Int(u"MID")),
              GoldenRows(QStringLiteral("421_v1_variant6_two_stages.case")));
    EXPECT_EQ(StoredRows(stored[6].Int(u"MID")),
              GoldenRows(QStringLiteral("403_v2_hw8_automatic.case")));
    EXPECT_EQ(stored[8].Text(u"Bezeichnung"), QStringLiteral("@DRUCKMESSUNG"));
    // Kind 401 of this fixture: 0 decimals, version 1 in mbar, 3 s measured,
    // an interval field "12   1" read as 12 hundredths; no samples announced.
    EXPECT_EQ(StoredRows(stored[8].Int(u"MID")),
              QStringList({QStringLiteral("1\t@ISTMESSZEIT\t0,05\t2\tmin\t1"),
                           QStringLiteral("2\t@STARTDRUCK\t2152\t0\tmbar\t1"),
                           QStringLiteral("3\t@ENDDRUCK\t9\t0\tmbar\t1"),
                           QStringLiteral("4\t@DIFFERENZ\t2143\t0\tmbar\t1"),
                           QStringLiteral("5\t@INTERVALL\t0,12\t2\ts\t1")}));

    // Two instrument customers read once each; a MessIn row per measurement
    // that refers to one.
    db::Table kundenin(*db_, u"Kundenin");
    // Ordered by ID, so index 0 is the customer that record 0 refers to.
    const std::vector<db::Record> customers = kundenin.All(kundenin.ByIndex(u"ID"));
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].Text(u"KndNr"), QStringLiteral("1000123"));
    EXPECT_EQ(customers[0].Text(u"KsLeistung"), QStringLiteral("20"));
    EXPECT_EQ(customers[1].Text(u"KndNr"), QStringLiteral("0000456"));
    EXPECT_TRUE(customers[1].Text(u"Flags").isEmpty());
    db::Table messIn(*db_, u"MessIn");
    // Each pair is customer ID and MID. The database was empty, so the MIDs run from 1 in memory
    // order. Measurements 5 and 6 have no pair because they refer to no customer, which leaves
    // seven rows for nine measurements.
    QStringList pairs;
    for (const db::Record& r : messIn.All(messIn.ByFields(u"ID;MID"))) {
        pairs << r.Text(u"ID") + u'/' + r.Text(u"MID");
    }
    EXPECT_EQ(pairs, QStringList({"1/1", "1/3", "1/7", "1/9", "2/2", "2/4", "2/8"}));

    db::Table anlagen(*db_, u"Anlagen");
    // Find's result is dereferenced unchecked, which holds because AddInstallation stored AID 41
    // at the start. The last date keeps the day of the measurement with its time set to zero; the
    // next date is twelve months later.
    const db::Record installation = *anlagen.Find(anlagen.ByIndex(u"AID"), {Value(41)});
    EXPECT_EQ(installation.Text(u"LetzteMessung"), QStringLiteral("2026-03-05 00:00:00"));
    EXPECT_EQ(installation.Text(u"NaechsteMessung"), QStringLiteral("2027-03-05"));
    EXPECT_TRUE(
        seams_.log.Lines().contains(QStringLiteral("Messung H4022603051001005023 HW8000 Ref:1")));
    // The log counts the customer from 1 and its position from 0, so customer 2 is the one fetched
    // with the R303 commands ending in 1.
    EXPECT_TRUE(
        seams_.log.Lines().contains(QStringLiteral("Kundendatensatz:2 Kundepos:1 - 0000456/1")));
}

// The same stored installation as in the test before, with only the option changed. The
// measurement must stay unlinked and keep the instrument's spelling, "Andrea Köhler", while the
// installation's date still moves: the dates do not depend on the address takeover.
TEST_F(ReadOutSimTest, WithoutAddressTakeoverTheInstrumentTextsStayAndTheDatesMove) {
    AddInstallation(QStringLiteral("1000123"), QStringLiteral("01"), 41);
    ReadOutOptions options;
    options.takeCustomerAddress = false;
    const Run run = ReadFixture(QStringLiteral("hw8_readout.sim"), options);
    ASSERT_EQ(run.result.imported, 9);
    // Measurements() returns a temporary vector, so the record is copied out; a reference into it
    // would dangle after this line.
    const db::Record first = Measurements()[0];
    EXPECT_TRUE(first.Get(u"AID").IsNull());
    EXPECT_EQ(first.Text(u"KName"), QStringLiteral("Andrea Köhler"));
    EXPECT_EQ(first.Text(u"KsHersteller"), QStringLiteral("Vaillant"));
    db::Table anlagen(*db_, u"Anlagen");
    const db::Record installation = *anlagen.Find(anlagen.ByIndex(u"AID"), {Value(41)});
    EXPECT_EQ(installation.Text(u"LetzteMessung"), QStringLiteral("2026-03-05 00:00:00"));
}

TEST_F(ReadOutSimTest, ASecondReadOutAnsweredNoStoresNothing) {
    ASSERT_EQ(ReadFixture(QStringLiteral("hw8_readout.sim"), ReadOutOptions{}).result.imported, 9);
    // The answer has to be queued before the read-out that asks. One no settles all nine
    // duplicates: the checks below expect a single question and no answer left over.
    seams_.prompter.QueueYesNo(false);
    const Run again = ReadFixture(QStringLiteral("hw8_readout.sim"), ReadOutOptions{});
    EXPECT_EQ(again.result.imported, 0);
    EXPECT_EQ(seams_.prompter.Texts(QStringLiteral("question")).size(), 1);
    EXPECT_TRUE(seams_.prompter.AllAnswersUsed());
    // Still the nine rows of the first read-out, neither doubled nor removed.
    EXPECT_EQ(Count(u"messung"), 9);
    EXPECT_EQ(info_[0], QStringLiteral("  0 @MESSUNGENUEBERNOMMEN"));
    EXPECT_EQ(info_[1], QStringLiteral("  9 @MESSUNGENBEREITSVORHANDEN"));
    EXPECT_TRUE(seams_.log.Lines().contains(
        QStringLiteral("Messung H4022603051001005023 nicht übernommen")));
    // The transfer tables hold what this read-out received.
    EXPECT_EQ(Count(u"Kundenin"), 2);
    // MessIn gets rows only for measurements that were stored, so none remain after the refusal.
    // The seven rows of the first read-out are gone as well, which shows that a read-out clears
    // the transfer tables before filling them; two customers instead of four show the same for
    // Kundenin.
    EXPECT_EQ(Count(u"MessIn"), 0);
}

TEST_F(ReadOutSimTest, ALineDroppedMidwayKeepsOnlyWholeMeasurements) {
    // The reference: how many value rows each measurement has when complete.
    std::vector<int> fullRows;
    {
        // The complete read-out has to come first: its row counts are the measure for every
        // shortened one below. It runs in its own scope so that its results cannot be mixed up
        // with those of the rounds.
        const Run full = ReadFixture(QStringLiteral("hw8_readout.sim"), ReadOutOptions{});
        ASSERT_EQ(full.result.imported, 9);
        for (const ReadOutLine& line : full.lines) {
            fullRows.push_back(static_cast<int>(StoredRows(line.mid).size()));
        }
        // The connection is closed before the file is removed and made anew. The rounds then start
        // from a database that the reference run has not touched.
        db_.reset();
        QFile::remove(path_);
        db::Connection::Create(path_, db::DatabaseKind::Main);
        db_ = db::Connection::Open(path_, db::DatabaseKind::Main);
    }
    // The expected list, not a recorded one, gives the positions: a round's own transcript is cut
    // short and lacks the later records.
    const QList<QByteArray> commands = Hw8Commands();
    // Broken off inside a customer (17), inside a block sequence (20, 30, 39),
    // right after a record (28) and at the last record (45).
    for (const int answered : {17, 20, 28, 30, 39, 44}) {
        SCOPED_TRACE(answered);
        // The rounds share one database, so measurements and values of the previous round are
        // removed first; otherwise the count below would include them.
        db::Table(*db_, u"messung").Empty();
        db::Table(*db_, u"messwert").Empty();
        // A question asked during the round is answered with yes, so the read-out stores what it
        // received whole.
        seams_.prompter.QueueYesNo(true);
        const Run run = ReadFixture(QStringLiteral("hw8_readout.sim"), ReadOutOptions{},
                                    {QStringLiteral("--close-after"), QString::number(answered)});
        EXPECT_TRUE(run.result.linkError);
        // The prompter is shared by the rounds, so last() picks the newest error and not one from
        // an earlier cut.
        EXPECT_EQ(seams_.prompter.Texts(QStringLiteral("error")).last(),
                  QStringLiteral("@UEBERTRAGUNGSFEHLER!"));
        // Every record whose last exchange was answered is stored whole.
        int complete = 0;
        // A record is finished when the next one is asked for. In the command list the requests
        // for records 1 to 8 stand at 21, 27, 28, 32, 35, 37, 41 and 44. With 28 answered, the
        // ends 21, 27 and 28 are reached, so three records count; with 17 or 20 none does, with 39
        // six, with 44 eight.
        for (int i = 0; i < 9; ++i) {
            // Appending the digit to "R3020000" gives a five-digit number only while i + 1 stays
            // below 10, which nine records satisfy. Every request built here must occur in the
            // list, because indexOf would give -1 for a missing one and the record would count as
            // finished.
            const QByteArray next =
                i + 1 < 9 ? "R3020000" + QByteArray::number(i + 1) : QByteArray();
            // The last record has no follower, so its end is the length of the list, 45. No cut in
            // the loop reaches that, so record 8 is never expected.
            const qsizetype end = next.isEmpty() ? commands.size() : commands.indexOf(next);
            if (end <= answered)
                ++complete;
        }
        const std::vector<db::Record> stored = Measurements();
        ASSERT_EQ(static_cast<int>(stored.size()), complete);
        // A cut loses records from the end only, so the stored ones are the first of the reference
        // and the same index compares the same record.
        for (int i = 0; i < complete; ++i) {
            EXPECT_EQ(static_cast<int>(StoredRows(stored[size_t(i)].Int(u"MID")).size()),
                      fullRows[size_t(i)]);
        }
        EXPECT_EQ(IntegrityCheck(), QStringLiteral("ok"));
        if (complete < 9) {
            // All rounds use the same log object, so exactly one "abgebrochen" line in each round
            // also means that a read-out starts with an empty log.
            EXPECT_TRUE(seams_.log.Lines().filter(QStringLiteral("abgebrochen")).size() == 1)
                << seams_.log.Lines().join(u'\n').toStdString();
        }
    }
}

TEST_F(ReadOutSimTest, Hw3ShortLayoutCustomersAndAMissingCustomer) {
    const Run run = ReadFixture(QStringLiteral("hw3_readout.sim"), ReadOutOptions{});
    // Here the instrument's customer commands stop after number 1, although record 3 refers to a
    // third one. Record 1 is the one that brings a block request, "R305    1"; the others are
    // complete without blocks.
    const QList<QByteArray> expected = {
        "R001",      "R001",      "R004",      "R002",      "R402",      "R40101",    "R40102",
        "R40103",    "R40104",    "R40105",    "R40106",    "R40107",    "R40108",    "R40109",
        "R40110",    "R40111",    "R40112",    "R40113",    "R40114",    "R40115",    "R40116",
        "R40117",    "R301",      "R30600000", "R411",      "R412  0",   "R412  1",   "R412  2",
        "R412  3",   "R30200000", "R30310000", "R30320000", "R30330000", "R30340000", "R30200001",
        "R30310001", "R30320001", "R30330001", "R30340001", "R305    1", "R30200002", "R30200003"};
    EXPECT_EQ(run.commands, expected);
    ASSERT_EQ(run.result.imported, 4);
    const std::vector<db::Record> stored = Measurements();
    EXPECT_EQ(stored[0].Text(u"Messnr"), QStringLiteral("H3022603051001004412"));
    EXPECT_EQ(stored[1].Text(u"Aufstellort"), QStringLiteral("Dachboden"));
    EXPECT_EQ(stored[1].Text(u"BrBauart"), QStringLiteral("Gebläse"));
    EXPECT_EQ(stored[1].Text(u"ANr"), QStringLiteral("03"));
    EXPECT_EQ(StoredRows(stored[0].Int(u"MID")), GoldenRows(QStringLiteral("302_v1_hw3.case")));
    EXPECT_EQ(StoredRows(stored[1].Int(u"MID")),
              GoldenRows(QStringLiteral("303_v1_hw3_automatic.case")));
    // "R402" said 25 fuels: 17 names read, those the instrument lacks empty.
    EXPECT_EQ(fuelsShown_, QStringLiteral("17"));
    // Customer 3 is beyond the instrument's two: no customer data, no MessIn.
    EXPECT_TRUE(stored[3].Text(u"KndNr").isEmpty());
    // Three of the four measurements refer to a customer the instrument has.
    EXPECT_EQ(Count(u"MessIn"), 3);
}

// The smaller kinds of both families through the whole line: the stored
// rows are the golden cases' rows, the heating check brings its scored row,
// the quantity diagram its curve.
TEST_F(ReadOutSimTest, Rq110SmallerKindsWithHeatingCheckRowAndFlowBlock) {
    // Family 2 is passed explicitly, since the default of ReadFixture is 3.
    const Run run = ReadFixture(QStringLiteral("rq110_other_kinds.sim"), ReadOutOptions{}, {}, 2);
    EXPECT_FALSE(run.result.linkError);
    ASSERT_EQ(run.result.imported, 9);
    EXPECT_TRUE(run.commands.contains("R305   12"));
    const std::vector<db::Record> stored = Measurements();
    // Golden cases hold decoded values and not the stored kind, so families can share one: the
    // ninth record is stored as kind 21 and is still compared with the 414 checklist. The three
    // arrays of this test run in parallel by memory position.
    const char* cases[] = {"009_v1_draught_rq110.case",
                           "010_v1_co_ambient.case",
                           "011_v1_burner_lmo.case",
                           "012_v1_burner_lmg.case",
                           "013_v1_burner_honeywell.case",
                           "015_v1_heating_check.case",
                           "019_v2_values_from_record_and_block.case",
                           "020_v1_visual_inspection_blank_verdict.case",
                           "414_v1_checklist_answers.case"};
    const int kinds[] = {9, 10, 11, 12, 13, 15, 19, 20, 21};
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].Int(u"Messart"), kinds[i]) << i;
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")), GoldenRows(QString::fromLatin1(cases[i])))
            << cases[i];
    }
    EXPECT_EQ(stored[5].Text(u"Bezeichnung"), QStringLiteral("Heizungscheck"));
    EXPECT_TRUE(stored[8].Text(u"Bezeichnung").startsWith(QStringLiteral("@CHECKLISTE Heizraum")));

    // Only the heating check has an Hcheck row, dated by the measurement.
    db::Table hcheck(*db_, u"Hcheck");
    const std::vector<db::Record> checks = hcheck.All();
    // Exactly one row for nine measurements, tied to the sixth by its MID. A row for another kind
    // would fail here.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Int(u"MID"), stored[5].Int(u"MID"));
    EXPECT_EQ(checks[0].Get(u"datum").ToDate(), QDate(2026, 3, 5));
    EXPECT_EQ(checks[0].Int(u"psumme1"), 32);
    EXPECT_EQ(checks[0].Int(u"psumme2"), 8);
    EXPECT_EQ(checks[0].Int(u"psumme3"), 15);
    // The total is the sum of the three partial scores above: 32 + 8 + 15 = 55.
    EXPECT_EQ(checks[0].Int(u"psumme"), 55);
    EXPECT_EQ(checks[0].Int(u"resrohrdaemm"), 3);
}

TEST_F(ReadOutSimTest, Hw8SmallerKindsWithQuantityDiagramCurve) {
    const Run run = ReadFixture(QStringLiteral("hw8_other_kinds.sim"), ReadOutOptions{});
    EXPECT_FALSE(run.result.linkError);
    ASSERT_EQ(run.result.imported, 6);
    // This block number is padded with zeros, unlike the blank-padded "R305    2" of the HW8
    // flue-gas records. Both forms are sent to the same instrument, so the padding depends on the
    // record and not on the family.
    EXPECT_TRUE(run.commands.contains("R30500006"));
    const std::vector<db::Record> stored = Measurements();
    const char* cases[] = {"418_v1_draught_unknown_verdict.case", "410_v1_co_ambient_half.case",
                           "414_v1_checklist_answers.case",       "415_v1_gas.case",
                           "415_v3_solid_fuel_holz.case",         "420_v4_quantity_diagram.case"};
    const int kinds[] = {418, 410, 414, 415, 415, 420};
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].Int(u"Messart"), kinds[i]) << i;
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")), GoldenRows(QString::fromLatin1(cases[i])))
            << cases[i];
    }
    // None of these kinds is a heating check, so the table must stay empty.
    EXPECT_EQ(Count(u"Hcheck"), 0);
    const db::Record& diagram = stored[5];
    EXPECT_EQ(diagram.Int(u"Version"), 1);
    // A stored curve is one text with CRLF between its lines: four lines of header, a title and a
    // unit line for the column, then the values right-aligned to ten characters. "Values    : 3"
    // counts only the values, so this block has 4 + 2 + 3 = 9 lines.
    EXPECT_EQ(diagram.Text(u"tStrings"),
              QStringLiteral("Values    : 3\r\nIntervall : 1,50\r\nDecimal   : 2\r\n"
                             "Units     : °C\r\n      @T-G\r\n      °C\r\n     12,34\r\n"
                             "     20,00\r\n     -0,50"));
}

// Golden decoder cases and the kinds of the records in a read-out fixture,
// in memory order.
struct StoredCase {
    // The expected Messart, kept beside the case because a golden case may be shared by records of
    // different kinds.
    int kind;
    const char* golden;
};

// The 34 exchanges of the extended read-out. The two empty entries after W9521 are exchanges whose
// command column is empty in the transcript; they must stay in the list, because the speed check
// goes by position and they already belong to the raised speed.
QList<QByteArray> Rq110ExtendedCommands() {
    return {"R001",      "R001",      "R004",      "R002",      "W3071",     "W9521",
            "",          "",          "R402",      "R40101",    "R40102",    "R301",
            "R30600000", "R411",      "R412  0",   "R412  1",   "R412  2",   "R30200000",
            "R30310000", "R30320000", "R30330000", "R30340000", "R30200001", "R30310001",
            "R30320001", "R30330001", "R30340001", "R30200002", "R30200003", "R305   12",
            "R30200004", "R30200005", "R30200006", "R30200007"};
}

// The memory behind both RQ110 flue-gas fixtures, in record order. The extended and the plain test
// compare with this one list, so the stored values must not depend on the transfer format. Kinds 2
// and 6 occur twice with different layouts.
constexpr StoredCase kRq110Cases[] = {
    {1, "001_v1_regulation.case"},
    {2, "002_v1_full.case"},
    {2, "002_v1_o2_205_no_air_ratio.case"},
    {3, "003_v1_automatic.case"},
    {4, "004_v1_solid_fuel.case"},
    {5, "005_v1_co.case"},
    {6, "006_v1_ring_gap.case"},
    {6, "006_v2_ring_gap.case"},
};

// One exchange with the speed it took place at, which the command list of ReadFixture does not
// carry.
struct TranscriptLine {
    QByteArray command;
    int baud = 0;
    QByteArray reply;
};

// The command, line speed and reply of each exchange the simulator wrote down.
QList<TranscriptLine> TranscriptLines(const QString& path) {
    // An unreadable file gives an empty list, which the caller's size check turns into a failure.
    QList<TranscriptLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Columns are separated by tabs: the speed is in column 1, the command in 2 and the reply
        // in 3, counted from 0. Shorter lines are left out, among them the empty piece that split
        // yields after a final newline. Escaped characters stay as they are written.
        if (fields.size() >= 4)
            lines.push_back({fields[2], fields[1].toInt(), fields[3]});
    }
    return lines;
}

TEST_F(ReadOutSimTest, Rq110ExtendedRaisesTheSpeedDecodesEveryKindAndLeavesThePortAt9600) {
    // Set up by hand instead of through ReadFixture, because the identification has to run over
    // the same link while the simulator is still answering.
    SimProcess sim;
    const QString device = sim.Start(QStringLiteral("rq110_readout.sim"));
    ASSERT_FALSE(device.isEmpty());
    NoPump pump;
    InstrumentLink link(seams_.services, std::make_unique<TermiosSerialPort>(),
                        std::make_unique<FixedPortFinder>(device, 2), pump);
    // Without ReadFixture there is no collected display or line list, so the checks below use the
    // result, the transcript and the database.
    const ReadOutResult result = ReadOut(link, *db_, ReadOutOptions{});
    // The next operation on the same line must find the port back at the
    // family's speed, or the instrument would not hear it.
    EXPECT_TRUE(IdentifyInstrument(link, true));
    sim.Stop();

    EXPECT_FALSE(result.linkError);
    EXPECT_EQ(result.imported, 8);
    const QList<QByteArray> readOut = Rq110ExtendedCommands();
    const QList<TranscriptLine> lines = TranscriptLines(sim.TranscriptPath());
    // Strictly greater, so at least one exchange of the later identification is present. The
    // access to lines[readOut.size()] further down depends on this.
    ASSERT_GT(lines.size(), readOut.size());
    // W9521 stands at position 5 and is itself still sent at 9600, so the raised range begins at
    // 6, with the first of the two empty entries, and ends at 33, the last command of the
    // read-out.
    const qsizetype raisedFrom = readOut.indexOf("W9521") + 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        if (i < readOut.size()) {
            EXPECT_EQ(lines[i].command, readOut[i]);
        } else {
            // Past the read-out the exact commands do not matter, but each needs a reply: silence
            // would mean that port and instrument run at different speeds.
            EXPECT_FALSE(lines[i].reply.isEmpty());
        }
        // 9600 up to W9521, 115200 for the rest of the read-out, and 9600
        // again for the identification afterwards.
        const bool raised = i >= raisedFrom && i < readOut.size();
        EXPECT_EQ(lines[i].baud, raised ? 115200 : 9600);
    }
    // The first command after the read-out shows that the identification starts right there, with
    // nothing in between.
    EXPECT_EQ(lines[readOut.size()].command, QByteArray("R001"));

    const std::vector<db::Record> stored = Measurements();
    // Checked with ASSERT because the loop indexes kRq110Cases by the stored position; an extra
    // measurement would read past its end.
    ASSERT_EQ(stored.size(), std::size(kRq110Cases));
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(kRq110Cases[i].golden);
        EXPECT_EQ(stored[i].Int(u"Messart"), kRq110Cases[i].kind);
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")),
                  GoldenRows(QString::fromLatin1(kRq110Cases[i].golden)));
    }
    EXPECT_EQ(stored[0].Text(u"Bezeichnung"), QStringLiteral("Abgasmessung BImSch"));
    // The two-digit kind, 01, follows the letter, then the time as 2603051012 for 10:12 on
    // 2026-03-05.
    EXPECT_EQ(stored[0].Text(u"Messnr"), QStringLiteral("R012603051012102071"));
    EXPECT_EQ(stored[0].Text(u"Zeit"), QStringLiteral("2026-03-05 10:12:00"));
    EXPECT_EQ(stored[1].Text(u"KndNr"), QStringLiteral("1000456"));
    EXPECT_EQ(stored[1].Text(u"PrName"), QStringLiteral("Jonas Sommer"));
    // The last two records are both kind 6; the version is what tells their layouts apart.
    EXPECT_EQ(stored[7].Int(u"Version"), 2);
}

TEST_F(ReadOutSimTest, Rq110PlainFormatStaysAt9600WithOneLineCustomers) {
    const Run run = ReadFixture(QStringLiteral("rq110_plain_readout.sim"), ReadOutOptions{}, {}, 2);
    // Compared with the extended format, W9521 and its two empty exchanges are missing, so the
    // speed never rises. Each customer takes one R303 command instead of four, and there is no
    // R306, R411 or R412.
    const QList<QByteArray> expected = {
        "R001",      "R001",      "R004",      "R002",      "W3071",     "R402",      "R40101",
        "R40102",    "R301",      "R30200000", "R30300000", "R30200001", "R30300001", "R30200002",
        "R30200003", "R305   12", "R30200004", "R30200005", "R30200006", "R30200007"};
    EXPECT_EQ(run.commands, expected);
    EXPECT_FALSE(run.result.linkError);
    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), std::size(kRq110Cases));
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(kRq110Cases[i].golden);
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")),
                  GoldenRows(QString::fromLatin1(kRq110Cases[i].golden)));
    }
    EXPECT_EQ(stored[3].Text(u"KndNr"), QStringLiteral("1000456"));
    // The inspector list is not read in this format, so a measurement has no name to copy even
    // though its customer is found.
    EXPECT_EQ(stored[3].Text(u"PrName"), QString());
}

TEST_F(ReadOutSimTest, Hw35MemoryWithAndWithoutDataBlocks) {
    const Run run = ReadFixture(QStringLiteral("hw35_readout.sim"), ReadOutOptions{}, {}, 7);
    // Records with and without blocks follow one another: record 0 asks for block 2, record 1 for
    // none, record 2 for 10, 11 and 12, record 3 for none, and records 4 and 5 for one each. A
    // record without blocks must not delay or shift the requests of the next.
    const QList<QByteArray> expected = {
        "R001",      "R001",      "R004",      "R002",      "R402",      "R40101",    "R40102",
        "R301",      "R30600000", "R411",      "R412  0",   "R412  1",   "R412  2",   "R30200000",
        "R30310000", "R30320000", "R30330000", "R30340000", "R305    2", "R30200001", "R30310001",
        "R30320001", "R30330001", "R30340001", "R30200002", "R305   10", "R305   11", "R305   12",
        "R30200003", "R30200004", "R305   20", "R30200005", "R305   30"};
    EXPECT_EQ(run.commands, expected);
    EXPECT_FALSE(run.result.linkError);
    const StoredCase cases[] = {
        {602, "602_v2_full.case"},         {602, "602_v2_wood_without_blocks.case"},
        {603, "603_v2_three_blocks.case"}, {603, "603_v2_without_blocks.case"},
        {604, "604_v2_charcoal.case"},     {604, "604_v2_listed_fuel_no_sensor.case"},
    };
    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(cases[i].golden);
        EXPECT_EQ(stored[i].Int(u"Messart"), cases[i].kind);
        EXPECT_EQ(stored[i].Text(u"Bezeichnung"), QStringLiteral("@ABGASMESSUNG"));
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")),
                  GoldenRows(QString::fromLatin1(cases[i].golden)));
    }
    EXPECT_EQ(stored[2].Text(u"Messnr"), QStringLiteral("H6032603051012006001"));
    EXPECT_EQ(stored[2].Text(u"PrName"), QStringLiteral("Jonas Sommer"));
    // This record names no inspector, while stored[2] from the same memory does, so the name is
    // set per record and not carried over from the last one.
    EXPECT_EQ(stored[4].Text(u"PrName"), QString());
}

// One family's small memory of two records. The kind, the flags and the inspector describe the
// first measurement and the first customer; the commands cover the whole conversation.
struct OlderFamilyCase {
    const char* fixture;
    int family;
    QList<QByteArray> commands;
    int kind;
    // The Flags text of the first customer in Kundenin: "1" for the TD6 and empty for the RQ110.
    const char* flags;
    const char* inspector;
};

// ReadOutSimTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class OlderFamilyReadOut : public ReadOutSimTest,
                           public testing::WithParamInterface<OlderFamilyCase> {};

// The extended RQ110 switches to 115200 baud and packs customer and
// inspector into one header number; the older TD6 sends one-line customers.
TEST_P(OlderFamilyReadOut, FollowsTheFamilysHeaderAndCustomerLayout) {
    const OlderFamilyCase& c = GetParam();
    const Run run = ReadFixture(QString::fromLatin1(c.fixture), ReadOutOptions{}, {}, c.family);
    const ReadOutResult& result = run.result;
    EXPECT_EQ(run.commands, c.commands);
    EXPECT_FALSE(result.linkError);
    EXPECT_EQ(result.imported, 2);
    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Int(u"Messart"), c.kind);
    EXPECT_EQ(stored[0].Text(u"KndNr"), QStringLiteral("1000123"));
    EXPECT_EQ(stored[0].Text(u"PrName"), QString::fromUtf8(c.inspector));
    db::Table kundenin(*db_, u"Kundenin");
    const std::vector<db::Record> customers = kundenin.All(kundenin.ByIndex(u"ID"));
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].Text(u"Flags"), QString::fromLatin1(c.flags));
    // Both records refer to a customer, so there are as many links as measurements.
    EXPECT_EQ(Count(u"MessIn"), 2);
}

// The TD6 conversation has no R402, R411 or R412: neither fuel names nor inspectors are read,
// which is why its inspector is expected empty. Both families send W3071, but the RQ110 goes on
// with W9521 and the TD6 with W3051.
INSTANTIATE_TEST_SUITE_P(
    Families, OlderFamilyReadOut,
    testing::Values(OlderFamilyCase{"rq110.sim",
                                    2,
                                    {"R001",      "R001",      "R004",      "R002",
                                     "W3071",     "W9521",     "",          "",
                                     "R402",      "R40101",    "R40102",    "R301",
                                     "R30600000", "R411",      "R412  0",   "R412  1",
                                     "R412  2",   "R30200000", "R30310000", "R30320000",
                                     "R30330000", "R30340000", "R30200001", "R30310001",
                                     "R30320001", "R30330001", "R30340001"},
                                    2,
                                    "",
                                    "Jonas Sommer"},
                    OlderFamilyCase{"td6.sim",
                                    1,
                                    {"R001", "R001", "R004", "R002", "W3071", "W3051", "R301",
                                     "R30200000", "R30300000", "R30200001", "R30300001"},
                                    101,
                                    "1",
                                    ""}));

// A suite name of its own for the inspector tests; everything else is inherited.
class FetchInspectorsTest : public ReadOutSimTest {};

TEST_F(FetchInspectorsTest, AddsTheNewInspectorsOnce) {
    // Two rounds over one database, each with a new simulator holding the same memory. The first
    // adds both inspectors; the second finds them already stored and adds none.
    for (const int expected : {2, 0}) {
        SimProcess sim;
        const QString device = sim.Start(QStringLiteral("hw8_readout.sim"));
        ASSERT_FALSE(device.isEmpty());
        NoPump pump;
        InstrumentLink link(seams_.services, std::make_unique<TermiosSerialPort>(),
                            std::make_unique<FixedPortFinder>(device, 3), pump);
        EXPECT_EQ(FetchInspectors(link, *db_), expected);
        // The display names the number added, not the number received, so the second round shows a
        // 0.
        EXPECT_EQ(link.Display().Info[0],
                  QString::number(expected) + QStringLiteral(" @PRUEFERUEBERTRAGEN"));
    }
    db::Table pruefer(*db_, u"Pruefer");
    const std::vector<db::Record> rows = pruefer.All(pruefer.ByIndex(u"Nr"));
    // Two rows after two rounds confirm that the second one inserted nothing.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text(u"Name"), QStringLiteral("Mira Vogt"));
    EXPECT_EQ(rows[0].Int(u"Pin"), 1234);
    EXPECT_EQ(rows[1].Text(u"Nr"), QStringLiteral("7"));
    EXPECT_EQ(rows[1].Text(u"Tel"), QStringLiteral("0711 5551230"));
    EXPECT_TRUE(seams_.prompter.Texts(QStringLiteral("error")).isEmpty());
}

TEST_F(FetchInspectorsTest, ALinkFailureIsReportedAndNotCountedAsSuccess) {
    SimProcess sim;
    // The identification takes 8 exchanges; the line drops after the first
    // inspector.
    const QString device =
        sim.Start(QStringLiteral("hw8_readout.sim"), {QStringLiteral("--close-after"), "9"});
    ASSERT_FALSE(device.isEmpty());
    NoPump pump;
    InstrumentLink link(seams_.services, std::make_unique<TermiosSerialPort>(),
                        std::make_unique<FixedPortFinder>(device, 3), pump);
    // A failure gives nullopt, which differs from 0: zero means that the fetch worked and there
    // was nothing new, as in the second round of the test above.
    EXPECT_EQ(FetchInspectors(link, *db_), std::nullopt);
    EXPECT_EQ(seams_.prompter.Texts(QStringLiteral("error")),
              QStringList({QStringLiteral("@KOMMUNIKATIONSFEHLER")}));
    EXPECT_TRUE(link.State().CommFailed);
    // The line that would show the number of inspectors stays empty, so the user does not see a
    // success text next to the error.
    EXPECT_EQ(link.Display().Info[0], QString());
}

// A pressure-test memory read out through the whole line: every record is
// stored with the rows and curve block of the golden case it was built from.
struct PressureMemory {
    // The simulator fixture, which also gives the test case its name, so it must be unique within
    // a suite.
    const char* fixture;
    int family;
    // What is expected of one record. The kind is listed apart from the golden case because
    // several families reuse a case recorded for another kind, such as 517 with a 217 case.
    struct Stored {
        int kind;
        const char* goldenCase;
        const char* name;
    };
    // In memory order, since the test pairs it with the stored measurements by index.
    std::vector<Stored> measurements;
};

class PressureMemoryTest : public ReadOutSimTest,
                           public testing::WithParamInterface<PressureMemory> {};

// Runs the same three comparisons for each record: kind and name, value rows, and curve. A new
// family needs only a further parameter and its golden cases, no new test code.
TEST_P(PressureMemoryTest, StoresTheGoldenRowsAndCurves) {
    const PressureMemory& memory = GetParam();
    const Run run =
        ReadFixture(QString::fromLatin1(memory.fixture), ReadOutOptions{}, {}, memory.family);
    EXPECT_FALSE(run.result.linkError);
    EXPECT_EQ(run.result.imported, static_cast<int>(memory.measurements.size()));
    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), memory.measurements.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const PressureMemory::Stored& expected = memory.measurements[i];
        const QString golden = QString::fromLatin1(expected.goldenCase);
        SCOPED_TRACE(expected.goldenCase);
        EXPECT_EQ(stored[i].Int(u"Messart"), expected.kind);
        // Read as UTF-8 because names can hold umlauts, as "@CHECKLISTE Gaszähler" does; the file
        // names are plain Latin-1.
        EXPECT_EQ(stored[i].Text(u"Bezeichnung"), QString::fromUtf8(expected.name));
        // The rows are joined into one std::string on either side, so googletest prints readable
        // text when they differ.
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")).join(u'\n').toStdString(),
                  GoldenRows(golden).join(u'\n').toStdString());
        // This runs for kinds without a curve too: the golden case then yields an empty text, so a
        // curve stored by mistake is caught.
        EXPECT_EQ(stored[i].Text(u"tStrings").toStdString(), GoldenCurve(golden).toStdString());
    }
}

// The families read here cover all the numbers from 1 to 7. Several entries point to a case of
// another kind, for example 412 to the 202 case and 601 to the 501 case: those records must decode
// to exactly the same values and curve.
INSTANTIATE_TEST_SUITE_P(
    Families, PressureMemoryTest,
    testing::Values(
        PressureMemory{"td6_hold_tests.sim",
                       1,
                       {
                           {102, "102_v1_one_interval.case", "@DRUCKMESSUNG"},
                           {103, "103_v1_one_interval.case", "@DRUCKMESSUNG"},
                           {106, "106_v2_mpa_three_intervals.case", "@DRUCKMESSUNG"},
                           {112, "112_v1_layout_a.case", "@DICHTHEITSPR.WASSER"},
                           {113, "113_v1_layout_a.case", "@BELASTUNGSPR.WASSER"},
                           {114, "114_v1_layout_a.case", "@DICHTHEITSPR.FLUESSIGG"},
                           {115, "115_v1_layout_a.case", "@DRUCKPRFLUESSIGG"},
                           {116, "116_v2_test_type.case", "@DICHTHEITSPRABWASSER"},
                           {123, "123_v3_rated_ok.case", "@CARAVANPRUEFUNG"},
                           {125, "125_v3_unit_mbar.case", "@BELASTUNGSPRUEFUNG25"},
                           {126, "126_v3_unit_mbar.case", "@BELASTUNGSPRUEFUNG26"},
                           {127, "127_v3_unit_mbar.case", "@BELASTUNGSPRUEFUNG27"},
                           {128, "128_v3_pascal.case", "@GEBRAUCHSPRUEFUNG_CH"},
                           {129, "129_unit_digit_7_default_unit.case", "@DICHTHEITSPRUEFUNG_CH"},
                       }},
        PressureMemory{"tb2000_pressure_tests.sim",
                       3,
                       {
                           {203, "203_v1_bar_one_block.case", "@BELASTUNGSPR.ERDGAS"},
                           {204, "204_v1_bar_one_block.case", "@BELASTUNGSPR.ERDGASKOMBI"},
                           {205, "205_v1_bar_one_block.case", "@DICHTHEITSPR.FLUESSIGG"},
                           {206, "206_v1_bar_one_block.case", "@FESTIGKEITSPR.FLGAS"},
                           {207, "207_v1_bar_one_block.case", "@DICHTHEITSPR.WASSER"},
                           {208, "208_v1_bar_one_block.case", "@BELASTUNGSPR.WASSER"},
                           {209, "209_v1_bar_one_block.case", "@DICHTHEITSPR.WASSERPRESSV"},
                           {210, "210_v1_bar_one_block.case", "@DICHTHEITSPR.WASSERMETALL"},
                           {211, "211_v1_bar_one_block.case", "@DICHTHEITSPR.WASSERKUNSTST"},
                           {212, "212_v1_bar_one_block.case", "@DICHTHEITUNIVERSAL"},
                           {213, "213_v1_bar_one_block.case", "@DICHTHEITSPR.WASSER"},
                           {215, "215_v1_bar_one_block.case", "@FESTIGKEITSPR.WASSER"},
                       }},
        PressureMemory{
            "tc5200_pressure_tests.sim",
            6,
            {
                {503, "503_v2_sensor_and_nominal_decimals.case", "@BELASTUNGSPR.ERDGAS"},
                {504, "504_v2_sensor_and_nominal_decimals.case", "@BELASTUNGSPR.ERDGASKOMBI"},
                {505, "505_v2_sensor_and_nominal_decimals.case", "@DICHTHEITSPR.FLUESSIGG"},
                {506, "506_v2_sensor_and_nominal_decimals.case", "@FESTIGKEITSPR.FLGAS"},
                {507, "507_v2_sensor_and_nominal_decimals.case", "@DICHTHEITSPR.WASSER"},
                {508, "508_v2_sensor_and_nominal_decimals.case", "@BELASTUNGSPR.WASSER"},
                {509, "509_v2_sensor_and_nominal_decimals.case", "@DICHTHEITSPR.WASSERPRESSV"},
                {510, "510_v2_sensor_and_nominal_decimals.case", "@DICHTHEITSPR.WASSERMETALL"},
                {511, "511_v2_sensor_and_nominal_decimals.case", "@DICHTHEITSPR.WASSERKUNSTST"},
                {512, "512_v2_sensor_and_nominal_decimals.case", "@DICHTHEITUNIVERSAL"},
                {513, "513_v2_sensor_and_nominal_decimals.case", "@DICHTHEITSPR.WASSER"},
                {515, "515_v2_sensor_and_nominal_decimals.case", "@FESTIGKEITSPR.WASSER"},
            }},
        PressureMemory{"tc5200_pressure.sim",
                       6,
                       {{501, "501_v2_three_decimals_sensor.case", "@DRUCKMESSUNG"},
                        {502, "502_v2_sensor_and_nominal_decimals.case", "@DICHTHEITSPR.ERDGAS"},
                        {517, "217_v3_unit_from_digit.case", "@LECKMESSUNG"}}},
        PressureMemory{"hw3000_pressure.sim",
                       4,
                       {{301, "301_v1_first_block_zero.case", "@DRUCKMESSUNG"},
                        {317, "317_v2_operating_pressure_hundreds.case", "@LECKMESSUNG"}}},
        PressureMemory{"hw8000_pressure.sim",
                       5,
                       {{409, "409_v1_22_values.case", "@UNTERDRUCKPRUEFUNG"},
                        {417, "417_v2_operating_pressure.case", "@LECKMESSUNG"},
                        {401, "201_v2_curve_over_three_blocks.case", "@DRUCKMESSUNG"},
                        {412, "202_v1_bar_one_block.case", "@DICHTHEITUNIVERSAL"}}},
        PressureMemory{"hw3500_pressure.sim",
                       7,
                       {{601, "501_v2_three_decimals_sensor.case", "@DRUCKMESSUNG"},
                        {617, "617_v4_unknown_version.case", "@LECKMESSUNG"}}},
        PressureMemory{"rq110_pressure.sim",
                       2,
                       {{7, "007_v1_pressure_measurement.case", "@DRUCKMESSUNG150MBAR"},
                        {8, "008_v1_pressure_in_pascal.case", "@DRUCKMESSUNG150MBAR"},
                        {16, "016_v1_tightness_test.case", "@DICHTHEITSPRUEFUNG"},
                        {17, "017_v1_leak_measurement.case", "@LECKMESSUNG"},
                        {14, "014_v1_25_values.case", "@UNTERDRUCKPRUEFUNG"}}}),
    [](const testing::TestParamInfo<PressureMemory>& param) {
        // Names the test after the fixture up to its first dot: "td6_hold_tests.sim" gives
        // "td6_hold_tests". The dot has to go because googletest accepts only letters, digits and
        // underscores here.
        QString name = QString::fromLatin1(param.param.fixture).section(u'.', 0, 0);
        return name.toStdString();
    });

// The smaller kinds of the families whose flue-gas and pressure memories are
// read above: their shared draught, CO and checklist routines through each
// family's header layout, stored as their golden cases.
INSTANTIATE_TEST_SUITE_P(
    SmallerKinds, PressureMemoryTest,
    testing::Values(
        PressureMemory{"td6_other_kinds.sim",
                       1,
                       {{104, "104_v1_draught_td6.case", "Misura Tiraggio"},
                        {120, "120_v1_visual_inspection.case", "@SICHTPRUEFUNG"}}},
        PressureMemory{"tb2000_other_kinds.sim",
                       3,
                       {{218, "218_v1_draught_verdict_ok.case", "Misura Tiraggio"},
                        {214, "214_v1_checklist_answers.case", "@CHECKLISTE Gasleitung"}}},
        PressureMemory{"hw3000_other_kinds.sim",
                       4,
                       {{318, "318_v1_draught_hw3.case", "Misura Tiraggio"},
                        {310, "310_v1_co_ambient.case", "@CORAUMLUFT"},
                        {314, "314_v1_checklist_second_list.case", "@CHECKLISTE Tank"}}},
        PressureMemory{"tc5200_other_kinds.sim",
                       6,
                       {{518, "518_v1_draught_verdict_not_ok.case", "Misura Tiraggio"},
                        {514, "514_v1_checklist_blank_answers.case", "@CHECKLISTE Gaszähler"}}},
        PressureMemory{"hw3500_other_kinds.sim",
                       7,
                       {{618, "618_v1_draught_no_verdict.case", "Misura Tiraggio"},
                        {610, "610_v1_co_ambient_blank.case", "@CORAUMLUFT"},
                        {614, "614_v1_checklist_answers.case", "@CHECKLISTE Abgasanlage"}}}),
    [](const testing::TestParamInfo<PressureMemory>& param) {
        return QString::fromLatin1(param.param.fixture).section(u'.', 0, 0).toStdString();
    });

TEST_F(ReadOutSimTest, ReadsATb2MemoryWithItsCurveBlocks) {
    // Read with the default family 3, like the HW8 fixtures. The commands below have no R402 and
    // no R303, so this memory is read without fuel names and without customers.
    const Run run = ReadFixture(QStringLiteral("tb2000_pressure.sim"), ReadOutOptions{});
    // 201 with f = 3 and n = 3 asks for blocks 2, 3 and 4; 202 with f = 1
    // for block 0; the leak measurement for none.
    const QList<QByteArray> commands = {
        "R001",      "R001",      "R004",      "R002",      "R301",      "R411",     "R30200000",
        "R30500002", "R30500003", "R30500004", "R30200001", "R30500000", "R30200002"};
    EXPECT_EQ(run.commands, commands);
    EXPECT_FALSE(run.result.linkError);
    EXPECT_EQ(run.result.imported, 3);
    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), 3u);
    // Kinds, cases and stored measurements run in parallel by memory position, and the size check
    // before them keeps the index in range.
    const char* cases[] = {"201_v2_curve_over_three_blocks.case", "202_v1_bar_one_block.case",
                           "217_v3_unit_from_digit.case"};
    const int kinds[] = {201, 202, 217};
    for (size_t i = 0; i < stored.size(); ++i) {
        const QString golden = QString::fromLatin1(cases[i]);
        EXPECT_EQ(stored[i].Int(u"Messart"), kinds[i]);
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")), GoldenRows(golden)) << cases[i];
        EXPECT_EQ(stored[i].Text(u"tStrings").toStdString(), GoldenCurve(golden).toStdString());
    }
    // The 201 record's version stays 2; the pressure test's is set to 1.
    EXPECT_EQ(stored[0].Int(u"Version"), 2);
    EXPECT_EQ(stored[1].Int(u"Version"), 1);
    EXPECT_EQ(stored[1].Text(u"Bezeichnung"), QStringLiteral("@DICHTHEITSPR.ERDGAS"));
    const QStringList curve = stored[0].Text(u"tStrings").split(QStringLiteral("\r\n"));
    // Six lines come before the values, four of header and two for the column, so 50 values make
    // 56 lines: the first value is at index 6, the last at 55. The samples span three blocks, and
    // the full count shows that none was lost where they join.
    ASSERT_EQ(curve.size(), 56);
    EXPECT_EQ(curve[0], QStringLiteral("Values    : 50"));
    EXPECT_EQ(curve[6], QStringLiteral("     25,00"));
    EXPECT_EQ(curve[55], QStringLiteral("     24,51"));
}

TEST_F(ReadOutSimTest, ReadsATd6MemoryWithCurvesEventsAndARefusedBlock) {
    // Besides the curves this memory holds two records of kind 119, one with its block and one
    // whose block the instrument refuses.
    const Run run = ReadFixture(QStringLiteral("td6_pressure.sim"), ReadOutOptions{}, {}, 1);
    EXPECT_FALSE(run.result.linkError);
    EXPECT_EQ(run.result.imported, 10);
    // The compensated test whose block is gone tells the user once.
    EXPECT_EQ(seams_.prompter.Texts(QStringLiteral("info")), QStringList{QStringLiteral("Error")});
    // A refused block is not a failure of the link. The user gets an info and no error, and the
    // record is stored all the same, as the tenth of ten.
    EXPECT_TRUE(seams_.prompter.Texts(QStringLiteral("error")).isEmpty());
    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), 10u);
    struct Expected {
        int kind;
        const char* goldenCase;
    };
    // In memory order. The last entry has a golden case of its own that says which rows remain
    // when the block cannot be had.
    const Expected expected[] = {
        {109, "109_v1_layout_a.case"},
        {108, "108_v3_unit_mbar.case"},
        {117, "117_v2_plastic_main_test.case"},
        {105, "105_v1_rest_pressure_below_one.case"},
        {110, "110_v3_pascal.case"},
        {101, "101_v1_one_interval.case"},
        {121, "121_v3_two_sensors.case"},
        {119, "119_v3_no_temperature_sensor.case"},
        {122, "122_v2_twelve_events_two_blocks.case"},
        {119, "119_block_refused.case"},
    };
    for (size_t i = 0; i < stored.size(); ++i) {
        const QString golden = QString::fromLatin1(expected[i].goldenCase);
        SCOPED_TRACE(expected[i].goldenCase);
        EXPECT_EQ(stored[i].Int(u"Messart"), expected[i].kind);
        EXPECT_EQ(StoredRows(stored[i].Int(u"MID")).join(u'\n').toStdString(),
                  GoldenRows(golden).join(u'\n').toStdString());
        EXPECT_EQ(stored[i].Text(u"tStrings").toStdString(), GoldenCurve(golden).toStdString());
    }
    // Blocks by the extended header: the two-sensor block 0, the compensated
    // test's 12 (twice: the look, then the curve) and 13, the monitor's 7 and
    // 8, the refused 5.
    QList<QByteArray> blocks;
    // Only the block requests are compared, because their order shows how each record uses its
    // blocks; the values are already checked above.
    for (const QByteArray& command : run.commands) {
        if (command.startsWith("R305"))
            blocks << command;
    }
    EXPECT_EQ(blocks, QList<QByteArray>({"R30500000", "R30500012", "R30500012", "R30500013",
                                         "R30500007", "R30500008", "R30500005"}));
}

// A memory read by a version that had none of the HW8 decoders: every
// measurement keeps its row, its raw record and its blocks, and the log says
// "no decoder". quarin-cli redecode then gives the rows a fresh read-out by
// this version gives.
TEST_F(ReadOutSimTest, RedecodingAMemoryReadWithoutDecodersGivesTheRowsOfAFreshReadOut) {
    // The options allow the decoder lookup to be replaced. Returning nullptr for every kind stands
    // for a program that knows none of them, while transfer and storage run as usual.
    ReadOutOptions older;
    older.findDecoder = [](int) -> records::DecoderFunction { return nullptr; };
    const Run run = ReadFixture(QStringLiteral("hw8_readout.sim"), older);
    ASSERT_EQ(run.result.imported, 9);
    // Without a decoder no value rows are written, but each of the nine measurements has its raw
    // record, and the later redecoding works from that alone.
    EXPECT_EQ(Count(u"messwert"), 0);
    EXPECT_EQ(Count(u"RawRecord"), 9);
    EXPECT_EQ(seams_.log.Lines().filter(QStringLiteral("): no decoder")).size(), 9);
    EXPECT_TRUE(seams_.log.Lines().contains(
        QStringLiteral("Messung H4022603051001005023 @ABGASMESSUNG (402): no decoder")));
    // The first 402 announces blocks 3 to 7: kept from the one before on.
    const std::optional<records::StoredMeasurement> first = records::MeasurementStore(*db_).Load(1);
    // Both levels are checked before use: the measurement has to exist and has to carry a raw
    // record.
    ASSERT_TRUE(first && first->raw);
    EXPECT_FALSE(first->raw->decoded);
    // Announced are blocks 3 to 7, five of them; with the one before, blocks 2 to 7 are kept,
    // which makes six.
    EXPECT_EQ(first->raw->blocks.size(), 6u);
    // Two header fields of six digits, each closed by a backslash, 14 characters in all. The
    // second holds the first block, 3, and the count, 05.
    EXPECT_EQ(first->raw->record.left(14), QByteArray("000101\\000305\\"));
    // The fuel names are stored with the raw record because they come from the instrument, which
    // is no longer connected when the record is decoded later.
    EXPECT_EQ(first->raw->session.fuelNames,
              (std::vector<QString>{QStringLiteral("Erdgas E"), QStringLiteral("Heizöl EL")}));
    // The connection is closed before the command-line program opens the same file.
    db_.reset();

    const QString fresh = home_.File(QStringLiteral("fresh.abs"));
    ASSERT_EQ(test::RunCli({QStringLiteral("db"), QStringLiteral("create"), fresh}).exitCode, 0);
    {
        // The scope ends the simulator once the fresh read-out is done; redecoding needs no
        // instrument.
        SimProcess sim;
        const QString device = sim.Start(QStringLiteral("hw8_readout.sim"));
        const test::CliRun readout =
            test::RunCli({QStringLiteral("readout"), QStringLiteral("--port"), device,
                          QStringLiteral("--db"), fresh});
        ASSERT_EQ(readout.exitCode, 0) << readout.err.toStdString();
    }
    // Works on the database of the read-out without decoders; the fresh one is only the measure
    // for the comparison.
    const test::CliRun redecode =
        test::RunCli({QStringLiteral("redecode"), QStringLiteral("--all-undecoded"),
                      QStringLiteral("--db"), path_});
    EXPECT_EQ(redecode.exitCode, 0) << redecode.err.toStdString();
    // In the program's language (German), the language of the fresh read-out's names too.
    EXPECT_TRUE(redecode.out.contains(QStringLiteral("MID 1\tdecodiert\n")));
    // The pressure measurement is decoded by this version as well.
    EXPECT_TRUE(redecode.out.contains(QStringLiteral("MID 9\tdecodiert\n")));
    EXPECT_TRUE(redecode.out.contains(QStringLiteral("9 von 9 Messungen decodiert")));

    std::unique_ptr<db::Connection> redecoded = db::Connection::Open(path_, db::DatabaseKind::Main);
    std::unique_ptr<db::Connection> freshDb = db::Connection::Open(fresh, db::DatabaseKind::Main);
    // Both databases were empty at the start and read the same memory, so MIDs 1 to 9 name the
    // same records in each.
    for (std::int64_t mid = 1; mid <= 9; ++mid) {
        const records::StoredMeasurement a = *records::MeasurementStore(*redecoded).Load(mid);
        const records::StoredMeasurement b = *records::MeasurementStore(*freshDb).Load(mid);
        // Without this check two empty value lists would count as equal and the comparison would
        // prove nothing.
        EXPECT_FALSE(b.values.empty()) << mid;
        EXPECT_EQ(a.values, b.values) << mid;
        EXPECT_EQ(a.row.Bezeichnung, b.row.Bezeichnung) << mid;
        EXPECT_EQ(a.row.Kommentar, b.row.Kommentar) << mid;
        EXPECT_EQ(a.row.tStrings, b.row.tStrings) << mid;
        EXPECT_EQ(a.row.Version, b.row.Version) << mid;
        // The mark must be set on both sides: by the redecoding here, and by the ordinary read-out
        // in the fresh database.
        EXPECT_TRUE(a.raw && a.raw->decoded) << mid;
        EXPECT_TRUE(b.raw && b.raw->decoded) << mid;
    }
    // Closed again so that the next run of the program has the file to itself.
    redecoded.reset();
    // Once decoded, a measurement is not among the undecoded any more.
    const test::CliRun again =
        test::RunCli({QStringLiteral("redecode"), QStringLiteral("--all-undecoded"),
                      QStringLiteral("--db"), path_});
    // Finding nothing to do is a success: the exit code stays 0 and the summary reads "0 von 0".
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out.toStdString(), "0 von 0 Messungen decodiert\n");
}

// Record headers with fields out of their range, one fixture each beside
// this test: the field is taken as absent, the read-out goes on, the
// measurements around it are stored whole.
struct HeaderRangeCase {
    // A memory of three records in which only the middle one has the bad field; those around it
    // show whether the read-out recovered. An empty kndNr or prNr means that this reference is
    // expected to be dropped.
    const char* fixture;
    int family;
    const char* kndNr;  // the middle measurement's customer and inspector copies
    const char* prNr;
    // Three when the middle record keeps its customer, two when it loses it.
    int messIn;          // MessIn rows of the whole read-out
    // The R305 commands of the whole read-out joined with commas; empty when no block is asked
    // for.
    const char* blocks;  // the blocks asked for
};

// googletest finds this overload through the argument's namespace and prints the fixture name in
// messages instead of the bytes of the struct.
void PrintTo(const HeaderRangeCase& c, std::ostream* out) {
    *out << c.fixture;
}

class HeaderRangeReadOut : public ReadOutSimTest,
                           public testing::WithParamInterface<HeaderRangeCase> {};

TEST_P(HeaderRangeReadOut, AnOutOfRangeFieldCountsAsAbsentAndTheReadOutGoesOn) {
    const HeaderRangeCase& c = GetParam();
    // A full path instead of a fixture name, since these files are in the test data folder;
    // ReadFixture takes either.
    const Run run = ReadFixture(
        QStringLiteral(QUARIN_TEST_DATA_DIR "/header_cases/") + QLatin1String(c.fixture),
        ReadOutOptions{}, {}, c.family);
    const ReadOutResult& result = run.result;
    EXPECT_FALSE(result.linkError);
    EXPECT_TRUE(seams_.prompter.Texts(QStringLiteral("error")).isEmpty());
    EXPECT_EQ(result.measurementCount, 3);
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(IntegrityCheck(), QStringLiteral("ok"));

    const std::vector<db::Record> stored = Measurements();
    ASSERT_EQ(stored.size(), 3u);
    // The first and the last record are checked against fixed values, whichever field the middle
    // one has wrong.
    for (const size_t whole : {size_t{0}, size_t{2}}) {
        EXPECT_EQ(stored[whole].Text(u"KndNr"), QStringLiteral("1000123"));
        EXPECT_EQ(stored[whole].Text(u"PrNr"), QStringLiteral("7"));
        EXPECT_EQ(stored[whole].Text(u"PrName"), QStringLiteral("Jonas Sommer"));
        // The golden comparison covers the HW8 fixtures, whose outer records are of the kind this
        // case describes; the RQ110 fixtures are checked by customer and inspector alone.
        if (c.family == 3) {
            EXPECT_EQ(StoredRows(stored[whole].Int(u"MID")),
                      GoldenRows(QStringLiteral("422_v1_no_blocks_short_record.case")));
        }
    }
    // A bad customer leaves the inspector in place and the other way round, as long as the two are
    // separate fields.
    EXPECT_EQ(stored[1].Text(u"KndNr"), QString::fromLatin1(c.kndNr));
    EXPECT_EQ(stored[1].Text(u"PrNr"), QString::fromLatin1(c.prNr));
    EXPECT_EQ(Count(u"MessIn"), c.messIn);
    // A negative first block asks for no block at all; a negative count
    // leaves the one block before the first (the 402's block A).
    QList<QByteArray> blocks;
    for (const QByteArray& command : run.commands) {
        if (command.startsWith("R305"))
            blocks << command;
    }
    // Joining with commas compares number and order at once, and an empty list equals the empty
    // text of the cases that expect no request.
    EXPECT_EQ(blocks.join(','), QByteArray(c.blocks));
}

// In the HW8 header customer and inspector are separate, so one bad field costs only that
// reference. The RQ110 packs both into a single number, so an invalid one loses both: kndNr and
// prNr are empty and two MessIn rows remain. Apart from the negative block count, no case leads to
// a block request.
INSTANTIATE_TEST_SUITE_P(
    Fields, HeaderRangeReadOut,
    testing::Values(HeaderRangeCase{"hw8_inspector_negative.sim", 3, "1000123", "", 3, ""},
                    HeaderRangeCase{"hw8_inspector_above_16.sim", 3, "1000123", "", 3, ""},
                    HeaderRangeCase{"hw8_inspector_not_read.sim", 3, "1000123", "", 3, ""},
                    HeaderRangeCase{"hw8_customer_negative.sim", 3, "", "7", 2, ""},
                    HeaderRangeCase{"hw8_customer_beyond_count.sim", 3, "", "7", 2, ""},
                    HeaderRangeCase{"hw8_first_block_negative.sim", 3, "1000123", "7", 3, ""},
                    HeaderRangeCase{"hw8_block_count_negative.sim", 3, "1000123", "7", 3,
                                    "R305    2"},
                    HeaderRangeCase{"rq110_packed_negative.sim", 2, "", "", 2, ""},
                    HeaderRangeCase{"rq110_packed_above_16_bits.sim", 2, "", "", 2, ""}));

}  // namespace
}  // namespace quarin
