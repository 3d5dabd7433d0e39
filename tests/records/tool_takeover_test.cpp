/*
 * Runs the takeover of a predecessor tool's database into a main database and compares the stored
 * rows, counts, counters and settings with what the source file held. The cases built on the
 * fixture work on a newly created main database: a case writes the tool file first, enters its own
 * customers in the main database if it needs any, then calls Run and reads the tables back in a
 * fixed order. These cases call TakeOverToolDatabase directly. One case checks the log lines
 * alone, and the last one goes through the command line, where exit codes and printed output count
 * as well.
 */
#include "records/tool_takeover.h"

#include <gtest/gtest.h>

#include "base/transfer_log.h"
#include "cli_run.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/settings.h"
#include "db/table.h"
#include "predecessor_tool_fixture.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin::records {
namespace {

// GoogleTest builds a new object of this class for each test, so each one has its own home, main
// database and counters, and a test can rely on the first KID being 1.
class ToolTakeoverTest : public ::testing::Test {
protected:
    // Only the main database exists after this. For the two tool files just the paths are set, so
    // a test has to write the file that Run will pick before it calls Run.
    void SetUp() override {
        mainPath_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        db::Connection::Create(mainPath_, db::DatabaseKind::Main);
        main_ = db::Connection::Open(mainPath_, db::DatabaseKind::Main);
        rqPath_ = home_.File(QStringLiteral("RqTools13.abs"));
        td6Path_ = home_.File(QStringLiteral("TD6Tools13.abs"));
    }

    // RqTools: customer 42 with two measurements (one archived), one heating
    // check, customer 43 with an installation address, and a measurement of
    // nobody.
    void BuildRqTools() {
        // The fixture object ends with this method, before Run opens the same file.
        test::PredecessorToolFixture rq(rqPath_, true);
        rq.Customer(QStringLiteral("42"), QStringLiteral("Meier"));
        rq.Customer(QStringLiteral("43"), QStringLiteral("Schulz"), QStringLiteral("Ferienhaus"));
        // The ids 501 to 504 link rows inside the tool file: values and heating checks name the
        // measurement they belong to by them. The tests compare with the MID that was stored, not
        // with these numbers.
        rq.Measurement("messung", 3, 501, QStringLiteral("2012-05-06 07:08:00"),
                       QStringLiteral("12345678"), QStringLiteral("42"));
        rq.Measurement("archiv", 1, 502, QStringLiteral("2011-04-01 10:00:00"),
                       QStringLiteral("12345678"), QStringLiteral("42"));
        rq.Measurement("messung", 3, 503, QStringLiteral("2012-06-01 12:30:00"),
                       QStringLiteral("12345678"), QStringLiteral("43"));
        // The null customer number makes this the measurement of nobody. It must still be taken
        // over, but without an installation.
        rq.Measurement("messung", 3, 504, QStringLiteral("2012-06-02 08:00:00"),
                       QStringLiteral("12345678"), QString());
        rq.Value(501, 1, QStringLiteral("CO2"), QStringLiteral("9,8"), QStringLiteral("%"));
        rq.Value(501, 2, QStringLiteral("Abgastemp."), QStringLiteral("142,0"),
                 QStringLiteral("°C"));
        rq.Value(502, 1, QStringLiteral("CO"), QStringLiteral("12"), QStringLiteral("ppm"));
        // The id 501 ties the check to the first measurement. Gen is filled with "OLD" so that the
        // test can see that the column is not carried over.
        rq.Insert("Hcheck",
                  {QStringLiteral("id"), QStringLiteral("adr1name1"), QStringLiteral("datum"),
                   QStringLiteral("psumme"), QStringLiteral("empfehlung"), QStringLiteral("Gen")},
                  {QStringLiteral("501"), QStringLiteral("Meier"), QStringLiteral("2012-05-06"),
                   QStringLiteral("17"), QStringLiteral("Pumpe tauschen"), QStringLiteral("OLD")});
    }

    // Runs one takeover against the open main database with the switches off unless a test sets
    // them. Any tool other than RqTools reads the file at td6Path_.
    ToolTakeoverResult Run(PredecessorTool tool, bool update = false, bool normalise = false) {
        ToolTakeoverRequest request;
        request.tool = tool;
        request.file = tool == PredecessorTool::RqTools ? rqPath_ : td6Path_;
        request.updateExisting = update;
        request.normalise = normalise;
        // The widths matter once normalise is set: customer 42 then becomes "0000042" with seven
        // digits and installation 1 becomes "01" with two. Without it the numbers stay "42" and
        // "1".
        request.numbering = {true, 7, 2};
        return TakeOverToolDatabase(*main_, request, progress_);
    }

    // The order is a list of field names separated by semicolons, such as "MID;Nr". Tests index
    // into the result, so they must pass an order that makes the positions definite.
    std::vector<db::Record> Rows(const char16_t* table, const char16_t* order) {
        const db::Table t(*main_, table);
        return t.All(t.ByFields(order));
    }

    // Enters a customer as if he had been there before the takeover. Gen is left unset, which lets
    // a test tell him from a customer the takeover added.
    void AddCustomer(const QString& number, const QString& name) {
        db::Table customers(*main_, u"Kunden");
        db::Record row = customers.NewRecord();
        // The KID comes from the counter, not from a constant, so that the counter already stands
        // past this row when the takeover draws its own numbers.
        row.Set(u"KID", db::Value(db::Counters(*main_).NextId(QStringLiteral("KID"))));
        row.Set(u"Kundennr", db::Value(number));
        row.Set(u"Name1", db::Value(name));
        customers.Append(row);
    }

    // Members are destroyed in reverse order, so home_ must stay declared before main_: the
    // connection is closed before the directory with its file goes away.
    test::TempHome home_;
    QString mainPath_, rqPath_, td6Path_;
    std::unique_ptr<db::Connection> main_;
    SilentProgress progress_;
};

// Follows every kind of row from the tool file to its place in the main database. The expected
// counts are those of BuildRqTools: two customers with one installation each, four measurements
// including the archived and the unassigned one, three values and one heating check.
TEST_F(ToolTakeoverTest, RqToolsCustomersMeasurementsValuesAndHeatingChecks) {
    BuildRqTools();
    const ToolTakeoverResult result = Run(PredecessorTool::RqTools);
    ASSERT_EQ(result.outcome, ToolTakeoverOutcome::Done) << result.failure.toStdString();
    EXPECT_EQ(result.counts.customers, 2);
    EXPECT_EQ(result.counts.installations, 2);
    EXPECT_EQ(result.counts.measurements, 4);
    EXPECT_EQ(result.counts.values, 3);
    EXPECT_EQ(result.counts.heatingChecks, 1);

    const auto customers = Rows(u"Kunden", u"Kundennr");
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].Text(u"Kundennr"), QStringLiteral("42"));
    EXPECT_EQ(customers[0].Text(u"Name1"), QStringLiteral("Meier"));
    // BuildRqTools passes only number and name, so the town, the mail address and the remark
    // expected here have to match what PredecessorToolFixture writes for a customer.
    EXPECT_EQ(customers[0].Text(u"Ort"), QStringLiteral("Freiburg"));
    EXPECT_EQ(customers[0].Text(u"Email"), QStringLiteral("meier@example.org"));
    EXPECT_EQ(customers[0].Text(u"Bemerkungen"), QStringLiteral("Schlüssel beim Nachbarn"));
    EXPECT_EQ(customers[0].Text(u"Gen"), QStringLiteral("RQTOOLS"));

    const auto installations = Rows(u"Anlagen", u"AID");
    ASSERT_EQ(installations.size(), 2u);
    EXPECT_EQ(installations[0].Int(u"KID"), customers[0].Int(u"KID"));
    EXPECT_EQ(installations[0].Text(u"Anlagennr"), QStringLiteral("1"));
    EXPECT_EQ(installations[0].Text(u"Kundennr"), QStringLiteral("42"));
    // Customer 42 was written without an installation name, and the column stays null instead of
    // holding an empty text.
    EXPECT_TRUE(installations[0].Get(u"Name").IsNull());
    EXPECT_EQ(installations[0].Text(u"AnlagenArt"), QStringLiteral("Gas-Brennwert"));
    EXPECT_EQ(installations[0].Get(u"NaechsteMessung").ToDate(), QDate(2027, 3, 1));
    EXPECT_EQ(installations[1].Text(u"Name"), QStringLiteral("Ferienhaus"));
    EXPECT_EQ(installations[1].Text(u"Ort"), QStringLiteral("Kirchzarten"));
    // The installation of customer 43 has its own town, so it must not be marked as sharing the
    // customer's address.
    EXPECT_FALSE(installations[1].Get(u"AdrWieKunde").ToBool());

    const auto measurements = Rows(u"messung", u"MID");
    ASSERT_EQ(measurements.size(), 4u);
    const db::Record& first = measurements[0];
    EXPECT_EQ(first.Int(u"AID"), installations[0].Int(u"AID"));
    EXPECT_EQ(first.Int(u"Messart"), 3);
    EXPECT_EQ(first.Text(u"Typname"), QStringLiteral("RQ110"));
    // The number is the type letter R, the kind as 03, the time 12-05-06 07:08 as 1205060708, then
    // characters 3 to 4 and 6 to 9 of the serial number. "12345678" has only eight characters,
    // which gives 34 and 678.
    EXPECT_EQ(first.Text(u"Messnr"), QStringLiteral("R03120506070834678"));
    // The part before the slash is the same for both measurements of this customer, while the part
    // after it counts them: 0001 here and 0002 for the archived one.
    EXPECT_EQ(first.Text(u"TID"), QStringLiteral("00001/0001"));
    EXPECT_EQ(first.Text(u"KndNr"), QStringLiteral("42"));
    EXPECT_EQ(first.Text(u"ANr"), QStringLiteral("1"));
    EXPECT_EQ(first.Text(u"PrName"), QStringLiteral("Huber"));
    EXPECT_EQ(first.Text(u"AName"), QStringLiteral("Heizraum"));
    EXPECT_EQ(first.Text(u"AOrt"), QStringLiteral("79100 Freiburg"));
    EXPECT_EQ(first.Int(u"Version"), 1);
    EXPECT_EQ(first.Get(u"Zeit").ToDateTime(), QDateTime(QDate(2012, 5, 6), QTime(7, 8)));
    // The archived one follows the current ones of the same customer.
    EXPECT_EQ(measurements[1].Text(u"Kommentar"), QStringLiteral("Messung 502"));
    EXPECT_EQ(measurements[1].Text(u"TID"), QStringLiteral("00001/0002"));
    EXPECT_EQ(measurements[2].Int(u"AID"), installations[1].Int(u"AID"));
    // The measurement of nobody stays unassigned.
    EXPECT_EQ(measurements[3].Text(u"Kommentar"), QStringLiteral("Messung 504"));
    EXPECT_TRUE(measurements[3].Get(u"AID").IsNull());
    EXPECT_EQ(measurements[3].Text(u"KndNr"), QString());

    // Sorting by MID and then Nr puts the two values of measurement 501 first and the single value
    // of the archived 502 last.
    const auto values = Rows(u"messwert", u"MID;Nr");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].Int(u"MID"), first.Int(u"MID"));
    EXPECT_EQ(values[1].Text(u"Wert"), QStringLiteral("142,0"));
    EXPECT_EQ(values[1].Text(u"Einheit"), QStringLiteral("°C"));
    EXPECT_EQ(values[1].Text(u"Wertstr"), QStringLiteral("142,0 °C"));
    // One decimal, as "142,0" has one digit after the comma.
    EXPECT_EQ(values[1].Int(u"Dez"), 1);
    EXPECT_EQ(values[2].Int(u"MID"), measurements[1].Int(u"MID"));

    const auto checks = Rows(u"Hcheck", u"MID");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Int(u"MID"), first.Int(u"MID"));
    EXPECT_EQ(checks[0].Text(u"adr1name1"), QStringLiteral("Meier"));
    EXPECT_EQ(checks[0].Int(u"psumme"), 17);
    EXPECT_EQ(checks[0].Text(u"empfehlung"), QStringLiteral("Pumpe tauschen"));
    // The source held "OLD" here, so a null shows that the column was left out on purpose and not
    // just empty in the source.
    EXPECT_TRUE(checks[0].Get(u"Gen").IsNull());

    // The path of the source file is kept under a name of its own for each tool: RQ110IMPORT here,
    // TD6IMPORT for the other one.
    EXPECT_EQ(db::Settings(main_.get()).ReadSetting(QStringLiteral("RQ110IMPORT"), QString()),
              rqPath_);
    EXPECT_EQ(db::Counters(*main_).CurrentId(QStringLiteral("TID")), 1);
}

// The refusal holds for each tool separately: after RqTools the other tool still counts as not
// taken over. The refused run must add nothing, so there are still four measurements and not
// eight.
TEST_F(ToolTakeoverTest, SecondRunIsRefused) {
    BuildRqTools();
    ASSERT_EQ(Run(PredecessorTool::RqTools).outcome, ToolTakeoverOutcome::Done);
    EXPECT_TRUE(ToolTakenOver(*main_, PredecessorTool::RqTools));
    EXPECT_FALSE(ToolTakenOver(*main_, PredecessorTool::TD6Tools));
    EXPECT_EQ(Run(PredecessorTool::RqTools).outcome, ToolTakeoverOutcome::AlreadyTakenOver);
    EXPECT_EQ(Rows(u"messung", u"MID").size(), 4u);
}

// Kinds below the family's range are raised by 100, so 5 becomes 105, while 112 is already inside
// it and stays as it is. Adding the offset blindly would turn 112 into 212.
TEST_F(ToolTakeoverTest, Td6ToolsKindsGetTheirFamilyOffset) {
    {
        // The inner block ends the fixture object before Run opens the file.
        test::PredecessorToolFixture td6(td6Path_, false);
        td6.Customer(QStringLiteral("7"), QStringLiteral("Wagner"));
        td6.Measurement("messung", 5, 1, QStringLiteral("2019-11-30 14:45:00"),
                        QStringLiteral("TD612345"), QStringLiteral("7"));
        td6.Measurement("messung", 112, 2, QStringLiteral("2019-12-01 09:00:00"),
                        QStringLiteral("TD612345"), QStringLiteral("7"));
    }
    const ToolTakeoverResult result = Run(PredecessorTool::TD6Tools);
    ASSERT_EQ(result.outcome, ToolTakeoverOutcome::Done) << result.failure.toStdString();
    EXPECT_EQ(result.counts.heatingChecks, 0);
    const auto measurements = Rows(u"messung", u"MID");
    ASSERT_EQ(measurements.size(), 2u);
    EXPECT_EQ(measurements[0].Int(u"Messart"), 105);
    EXPECT_EQ(measurements[0].Text(u"Typname"), QStringLiteral("TD6"));
    // The number is built from the raised kind, 105 and not 5. Characters 3 to 4 and 6 to 8 of
    // "TD612345" give the ending 61345.
    EXPECT_EQ(measurements[0].Text(u"Messnr"), QStringLiteral("T105191130144561345"));
    EXPECT_EQ(measurements[1].Int(u"Messart"), 112);
    EXPECT_EQ(Rows(u"Kunden", u"KID")[0].Text(u"Gen"), QStringLiteral("TD6TOOLS"));
    EXPECT_EQ(db::Settings(main_.get()).ReadSetting(QStringLiteral("TD6IMPORT"), QString()),
              td6Path_);
}

// With the update switch off, a customer whose number exists already is left untouched and
// everything that hangs on him is passed over.
TEST_F(ToolTakeoverTest, ExistingCustomerIsSkippedWithHisMeasurementsUnlessUpdated) {
    BuildRqTools();
    AddCustomer(QStringLiteral("42"), QStringLiteral("Meier alt"));
    const ToolTakeoverResult skipped = Run(PredecessorTool::RqTools);
    ASSERT_EQ(skipped.outcome, ToolTakeoverOutcome::Done);
    // Only customer 43 is new. The two measurements counted below are his 503 and the unassigned
    // 504.
    EXPECT_EQ(skipped.counts.customers, 1);
    // 42's two measurements are neither assigned nor taken over unassigned.
    EXPECT_EQ(skipped.counts.measurements, 2);
    const auto customers = Rows(u"Kunden", u"Kundennr");
    EXPECT_EQ(customers[0].Text(u"Name1"), QStringLiteral("Meier alt"));
    EXPECT_EQ(Rows(u"Anlagen", u"AID").size(), 1u);
}

// With the switch on, the row found by its number is overwritten in place. Customer 42 still
// counts as existing, but his missing installation is added, so all four measurements find their
// place.
TEST_F(ToolTakeoverTest, ExistingCustomerIsUpdatedWithTheSwitch) {
    BuildRqTools();
    AddCustomer(QStringLiteral("42"), QStringLiteral("Meier alt"));
    const ToolTakeoverResult updated = Run(PredecessorTool::RqTools, true);
    ASSERT_EQ(updated.outcome, ToolTakeoverOutcome::Done);
    EXPECT_EQ(updated.counts.customers, 1);      // only 43 is new
    EXPECT_EQ(updated.counts.installations, 2);  // 42 had none
    EXPECT_EQ(updated.counts.measurements, 4);
    const auto customers = Rows(u"Kunden", u"Kundennr");
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].Text(u"Name1"), QStringLiteral("Meier"));
    // The KID must survive the update, since installations refer to the customer by it. Gen stays
    // null because only customers added by the takeover are stamped with the tool's name.
    EXPECT_EQ(customers[0].Int(u"KID"), 1);
    EXPECT_TRUE(customers[0].Get(u"Gen").IsNull());
}

// The source number has to be normalised before the lookup: "43" becomes "0000043" and matches the
// customer entered here. He is then skipped as existing, because the update switch is off.
TEST_F(ToolTakeoverTest, NormalisedNumbersAndLookupByTheNormalisedNumber) {
    BuildRqTools();
    // Entered in the customer view under the normalised number: the
    // takeover must find him, not add a second "42".
    AddCustomer(QStringLiteral("0000043"), QStringLiteral("Schulz"));
    const ToolTakeoverResult result = Run(PredecessorTool::RqTools, false, true);
    ASSERT_EQ(result.outcome, ToolTakeoverOutcome::Done);
    EXPECT_EQ(result.counts.customers, 1);
    const auto customers = Rows(u"Kunden", u"Kundennr");
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].Text(u"Kundennr"), QStringLiteral("0000042"));
    EXPECT_EQ(customers[1].Text(u"Kundennr"), QStringLiteral("0000043"));
    const auto installations = Rows(u"Anlagen", u"AID");
    ASSERT_EQ(installations.size(), 1u);
    EXPECT_EQ(installations[0].Text(u"Anlagennr"), QStringLiteral("01"));
    EXPECT_EQ(installations[0].Text(u"Kundennr"), QStringLiteral("0000042"));
    const auto measurements = Rows(u"messung", u"MID");
    // Measurements 501, 502 and 504 remain. 503 belongs to the skipped customer 43.
    ASSERT_EQ(measurements.size(), 3u);
    EXPECT_EQ(measurements[0].Text(u"KndNr"), QStringLiteral("0000042"));
    EXPECT_EQ(measurements[0].Text(u"ANr"), QStringLiteral("01"));
}

// Everything the run wrote before the error has to vanish again: rows, counter values and the mark
// that the tool was taken over. Otherwise a second attempt would be refused or would meet half of
// the data.
TEST_F(ToolTakeoverTest, FailureLeavesTheMainDatabaseAsItWas) {
    BuildRqTools();
    AddCustomer(QStringLiteral("0000001"), QStringLiteral("Bestand"));
    // The third value row is refused by the engine, late in the run.
    main_->Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON \"messwert\" WHEN NEW.\"Wert\" = '12' BEGIN "
        "SELECT RAISE(ABORT, 'disk full'); END"));
    const ToolTakeoverResult result = Run(PredecessorTool::RqTools);
    EXPECT_EQ(result.outcome, ToolTakeoverOutcome::Failed);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("disk full")))
        << result.failure.toStdString();
    EXPECT_EQ(Rows(u"Kunden", u"KID").size(), 1u);
    EXPECT_TRUE(Rows(u"Anlagen", u"AID").empty());
    for (const char16_t* table : {u"messung", u"messwert", u"Hcheck"})
        EXPECT_TRUE(Rows(table, u"MID").empty()) << QString::fromUtf16(table).toStdString();
    db::Counters counters(*main_);
    // One KID was drawn by AddCustomer, and those drawn for the customers of the failed run are
    // given back.
    EXPECT_EQ(counters.CurrentId(QStringLiteral("KID")), 1);
    // NextId draws a number itself. It can only be 1 if no MID of the failed run is still used up.
    EXPECT_EQ(counters.NextId(QStringLiteral("MID")), 1);
    EXPECT_FALSE(ToolTakenOver(*main_, PredecessorTool::RqTools));
}

// An SQLite file that opens well but lacks the tool's tables must end in Failed, with the missing
// table named in the message.
TEST_F(ToolTakeoverTest, NotAToolDatabase) {
    {
        // The block closes this connection before the takeover opens the file.
        SQLite::Database other(rqPath_.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE Anlagen (KndNr TEXT)");
    }
    const ToolTakeoverResult result = Run(PredecessorTool::RqTools);
    EXPECT_EQ(result.outcome, ToolTakeoverOutcome::Failed);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("messung"))) << result.failure.toStdString();
}

// Only the text for customers is set in the translator, so the first line shows a translated label
// and the last one the bare key. The counts still stand in the same column, because the labels are
// padded to one width.
TEST(ToolTakeoverLog, FiveLinesOfCounts) {
    test::TableTranslator translator;
    translator.Set(QStringLiteral("FormImport"), QStringLiteral("@KUNDENUEBERNOMMEN"),
                   QStringLiteral("Kunden:"));
    MemoryTransferLog log;
    LogTakeoverCounts({2, 3, 4, 5, 1}, translator, log);
    ASSERT_EQ(log.LogCount(), 5);
    EXPECT_EQ(log.Lines()[0], QStringLiteral("Kunden:                  2"));
    EXPECT_EQ(log.Lines()[4], QStringLiteral("@HCHECKUEBERNOMMEN       1"));
}

}  // namespace
}  // namespace quarin::records

namespace quarin::records {
namespace {

// Covers the exit codes of the command: 0 for a takeover, 1 when it is refused because it was done
// before, and 2 when the arguments are wrong.
TEST(TakeoverCommand, TakesOverOnceWithNormalisedNumbers) {
    test::TempHome home;
    const QString main = home.File(QStringLiteral("QUARIN18.ABS"));
    const QString source = home.File(QStringLiteral("RqTools13.abs"));
    {
        test::PredecessorToolFixture rq(source, true);
        rq.Customer(QStringLiteral("42"), QStringLiteral("Meier"));
        rq.Measurement("messung", 3, 1, QStringLiteral("2012-05-06 07:08:00"),
                       QStringLiteral("12345678"), QStringLiteral("42"));
    }
    ASSERT_EQ(test::RunCli({QStringLiteral("db"), QStringLiteral("create"), main}).exitCode, 0);
    const QString dbOption = QStringLiteral("--db=") + main;
    const test::CliRun run = test::RunCli({QStringLiteral("takeover"), QStringLiteral("rqtools"),
                                           source, QStringLiteral("--normalise"), dbOption});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // One line for each of the five counts, and nothing else may go to the standard output.
    EXPECT_EQ(run.out.count(u'\n'), 5) << run.out.toStdString();
    {
        // The block closes this connection again before the next command works on the same
        // database.
        auto db = db::Connection::Open(main, db::DatabaseKind::Main, true);
        const db::Table customers(*db, u"Kunden");
        ASSERT_EQ(customers.Count(), 1);
        EXPECT_EQ(customers.All().front().Text(u"Kundennr"), QStringLiteral("0000042"));
    }
    // The language is fixed to English because the test looks for the English wording of the
    // message.
    const test::CliRun again =
        test::RunCli({QStringLiteral("takeover"), QStringLiteral("rqtools"), source, dbOption,
                      QStringLiteral("--lang"), QStringLiteral("EN")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("taken over already")))
        << again.err.toStdString();
    // The path of the source file is left out.
    EXPECT_EQ(
        test::RunCli({QStringLiteral("takeover"), QStringLiteral("td6tools"), dbOption}).exitCode,
        2);
    // The tool name is not one of the known ones, although the source file exists.
    EXPECT_EQ(
        test::RunCli({QStringLiteral("takeover"), QStringLiteral("zeltools"), source, dbOption})
            .exitCode,
        2);
}

}  // namespace
}  // namespace quarin::records
