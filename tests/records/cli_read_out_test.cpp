/*
 * Runs the command line end to end. A simulated instrument serves a fixture on a port, RunCli
 * executes one command, and the tests judge it by exit code, standard output and error text. The
 * fixture class creates a database before each test and ReadOut fills it, so a test that shows or
 * re-decodes a stored measurement must call ReadOut first. The CliFirstUse tests stay outside that
 * class because they start from a home in which no database has been created. In these tests 0
 * stands for success, 1 for a request that could not be met and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "link/sim_process.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

// quarin-cli readout and show, as a technician's script would run them.
namespace quarin {
namespace {

using test::SimProcess;

using test::CliRun;
using test::RunCli;

class CliReadOutTest : public testing::Test {
protected:
    void SetUp() override {
        // FAIL returns from SetUp, and gtest then skips the test body, so no test runs without a
        // simulator or a database.
        if (!SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
        database_ = home_.File(QStringLiteral("readout.abs"));
        ASSERT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("create"), database_}).exitCode, 0);
    }

    // Each call starts its own simulator, which lives until the command has finished, while the
    // database is shared by all calls of one test. That is how a second read-out meets
    // measurements that are already stored. The extra arguments go after the fixed ones.
    CliRun ReadOut(const QStringList& extra,
                   const QString& fixture = QStringLiteral("hw8_readout.sim")) {
        SimProcess sim;
        const QString device = sim.Start(fixture);
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns a CliRun.
        EXPECT_FALSE(device.isEmpty());
        return RunCli(QStringList({QStringLiteral("readout"), QStringLiteral("--port"), device,
                                   QStringLiteral("--db"), database_, QStringLiteral("--lang"),
                                   QStringLiteral("EN")}) +
                      extra);
    }

    test::TempHome home_;
    QString database_;
};

TEST_F(CliReadOutTest, ReadsAllMeasurementsAndShowsAFlueGasMeasurement) {
    const CliRun run = ReadOut({});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Skipping empty parts drops the empty string after the final newline, so 10 lines are nine
    // measurements and the summary.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("00000\tH4022603051001005023\t402\tMID 1\t")));
    EXPECT_EQ(lines.last(), QStringLiteral("9 of 9 measurements stored"));
    // The pressure measurement is decoded too.
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("00008\tH4012603051009005023\t401\tMID 9\t")));
    EXPECT_FALSE(lines[8].endsWith(QStringLiteral("\tno decoder"))) << lines[8].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("no decoder")));

    const CliRun show =
        RunCli({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--db"), database_});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    const QStringList shown = show.out.split(u'\n', Qt::SkipEmptyParts);
    // This show runs without --lang, so its captions are German although the read-out used EN.
    EXPECT_TRUE(shown.contains(QStringLiteral("Messart: 402")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Messnr: H4022603051001005023")));
    EXPECT_TRUE(shown.contains(QStringLiteral("TID: 00001/0001")));
    // Value rows: Nr, label, value, decimals, unit, print flag.
    EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^\\d+\\t"))).size(), 39);
    // The label is left open, so only number, value, decimals, unit and print flag are fixed. Row
    // 4 is a number with one decimal; row 26 below has a value but empty decimals and unit.
    EXPECT_TRUE(
        shown.filter(QRegularExpression(QStringLiteral("^4\\t[^\\t]+\\t21,5\\t1\\t°C\\t1$")))
            .size() == 1);
    EXPECT_TRUE(
        shown.filter(QRegularExpression(QStringLiteral("^26\\t[^\\t]+\\t[^\\t]+\\t\\t\\t1$")))
            .size() == 1);
}

TEST_F(CliReadOutTest, YesAndNoDecideAboutMeasurementsAlreadyStored) {
    // Fills the database, so that all nine measurements are known to the two runs that follow.
    ASSERT_EQ(ReadOut({}).exitCode, 0);
    const CliRun no = ReadOut({QStringLiteral("--no")});
    // Declining everything is a successful run, not an error.
    EXPECT_EQ(no.exitCode, 0);
    EXPECT_TRUE(no.out.contains(QStringLiteral("0 of 9 measurements stored")));
    EXPECT_TRUE(no.out.contains(QStringLiteral("\tnot stored")));
    const CliRun yes = ReadOut({QStringLiteral("--yes")});
    EXPECT_TRUE(yes.out.contains(QStringLiteral("9 of 9 measurements stored")));
    // The accepted repeats get new numbers after the first nine: 9 + 9 = 18. The earlier
    // measurements are therefore not overwritten.
    EXPECT_TRUE(yes.out.contains(QStringLiteral("MID 18")));
    // The two answers exclude each other. The command needs no simulator here, since it must end
    // as a usage error.
    EXPECT_EQ(RunCli({QStringLiteral("readout"), QStringLiteral("--yes"), QStringLiteral("--no"),
                      QStringLiteral("--db"), database_})
                  .exitCode,
              2);
}

TEST_F(CliReadOutTest, ShowsTheHeatingCheckPoints) {
    const CliRun run = ReadOut({QStringLiteral("--family"), QStringLiteral("2")},
                               QStringLiteral("rq110_other_kinds.sim"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("9 of 9 measurements stored")));
    // The sixth record is the heating check.
    const CliRun check =
        RunCli({QStringLiteral("show"), QStringLiteral("6"), QStringLiteral("--db"), database_,
                QStringLiteral("--lang"), QStringLiteral("EN")});
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    // The newlines on both sides pin the whole line, including the sum 32 + 8 + 15 = 55. The
    // neighbouring MID 5 is shown below to prove that the line appears only where there is a
    // heating check.
    EXPECT_TRUE(
        check.out.contains(QStringLiteral("\nHcheck: 2026-03-05, points 32 + 8 + 15 = 55\n")));
    const CliRun other =
        RunCli({QStringLiteral("show"), QStringLiteral("5"), QStringLiteral("--db"), database_});
    EXPECT_FALSE(other.out.contains(QStringLiteral("Hcheck")));
}

TEST_F(CliReadOutTest, RedecodeTakesMidsOrAllUndecodedAndSaysWhatItCouldNotDo) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    // The read-out of the fixture stores English texts; so does the re-decoding.
    const QStringList db{QStringLiteral("--lang"), QStringLiteral("EN"), QStringLiteral("--db")};
    // These cases run before any read-out, so the database is still empty. That gives "0 of 0" for
    // --all-undecoded and makes 77 a well-formed but unknown MID (1), whereas 0 and x1 are not
    // accepted as MIDs at all (2).
    const Case cases[] = {
        {{}, 2, "Usage: quarin-cli redecode"},
        {{QStringLiteral("1"), QStringLiteral("--all-undecoded")}, 2, "Usage"},
        {{QStringLiteral("x1")}, 2, "Usage"},
        {{QStringLiteral("0")}, 2, "Usage"},
        {{QStringLiteral("77")}, 1, "MID 77\tno such measurement"},
        {{QStringLiteral("--all-undecoded")}, 0, "0 of 0 measurements decoded"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(QStringList{QStringLiteral("redecode")} + db +
                                  QStringList{database_} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        // Both streams are searched together, so the cases do not fix which one carries the
        // message.
        EXPECT_TRUE((run.out + run.err).contains(QString::fromLatin1(c.says)))
            << (run.out + run.err).toStdString();
    }
    // A measurement decoded in the read-out decodes again to the same rows.
    ASSERT_EQ(ReadOut({}).exitCode, 0);
    // The output of show before re-decoding is the reference; the same command afterwards must
    // print identical text.
    const CliRun before = RunCli(QStringList{QStringLiteral("show"), QStringLiteral("1")} + db +
                                 QStringList{database_});
    const CliRun run = RunCli(QStringList{QStringLiteral("redecode"), QStringLiteral("1")} + db +
                              QStringList{database_});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("MID 1\tdecoded\n1 of 1 measurements decoded\n"));
    EXPECT_EQ(RunCli(QStringList{QStringLiteral("show"), QStringLiteral("1")} + db +
                     QStringList{database_})
                  .out.toStdString(),
              before.out.toStdString());
    // The pressure measurement of the memory has its decoder now.
    const CliRun pressure = RunCli(QStringList{QStringLiteral("redecode"), QStringLiteral("9")} +
                                   db + QStringList{database_});
    EXPECT_EQ(pressure.exitCode, 0);
    EXPECT_EQ(pressure.out, QStringLiteral("MID 9\tdecoded\n1 of 1 measurements decoded\n"));
}

TEST_F(CliReadOutTest, ShowRefusesAnUnknownMeasurement) {
    // No read-out precedes this, so every MID is unknown; the refusal has to arrive on the error
    // stream.
    const CliRun show =
        RunCli({QStringLiteral("show"), QStringLiteral("77"), QStringLiteral("--db"), database_,
                QStringLiteral("--lang"), QStringLiteral("EN")});
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_TRUE(show.err.contains(QStringLiteral("No measurement with MID 77")));
}

// A new user's first command: no main database yet, the program's language
// (German unless set), and one language for the whole run.
TEST(CliFirstUse, ReadoutPlacesTheMainDatabaseAndSpeaksOneLanguage) {
    test::TempHome home;
    const QString placed = home.File(QStringLiteral(".local/share/zel/quarin/data/QUARIN18.ABS"));
    SimProcess sim;
    const QString device = sim.Start(QStringLiteral("hw8_readout.sim"));
    ASSERT_FALSE(device.isEmpty());
    // Neither --db nor --lang is given, so both the place of the database and the German texts
    // come from the program's defaults.
    const CliRun run = RunCli({QStringLiteral("readout"), QStringLiteral("--port"), device});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(placed).isFile());
    EXPECT_TRUE(run.err.contains(QStringLiteral("Neue, leere Hauptdatenbank angelegt: ") + placed))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("9 von 9 Messungen gespeichert\n")))
        << run.out.toStdString();
    // The same simulator object is started again below, and the new run must use the device name
    // that start returns.
    sim.Stop();

    // The second run finds the database it placed and says nothing about it.
    const QString again = sim.Start(QStringLiteral("hw8_readout.sim"));
    const CliRun second = RunCli({QStringLiteral("readout"), QStringLiteral("--port"), again,
                                  QStringLiteral("--lang"), QStringLiteral("fr")});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.err.contains(QStringLiteral("angelegt")));
    // With neither --yes nor --no, measurements already stored are left alone: 0 of 9 are stored
    // and the run still exits with 0.
    EXPECT_TRUE(second.out.contains(QStringLiteral("non enregistrée")));
    EXPECT_TRUE(second.out.endsWith(QStringLiteral("0 mesures sur 9 enregistrées\n")))
        << second.out.toStdString();
}

TEST(CliFirstUse, HelpNamesTheCommandAndABadLanguageIsAUsageError) {
    test::TempHome home;
    for (const char* command : {"readout", "show", "identify", "db"}) {
        const CliRun help = RunCli({QString::fromLatin1(command), QStringLiteral("--help"),
                                    QStringLiteral("--lang"), QStringLiteral("EN")});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: quarin-cli ") +
                                        QString::fromLatin1(command) +
                                        QStringLiteral(" [options]")))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("--lang <CODE>")));
    }
    // Code 2 separates the rejected language from a failed lookup of MID 1, which would give 1.
    EXPECT_EQ(RunCli({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--lang"),
                      QStringLiteral("NL")})
                  .exitCode,
              2);
}

TEST(CliFirstUse, IdentifyWithoutAPortSaysWhereItLookedOnce) {
    test::TempHome home;
    // The machines that run the tests have no instrument on their USB bus.
    const CliRun run =
        RunCli({QStringLiteral("identify"), QStringLiteral("--lang"), QStringLiteral("EN")});
    EXPECT_EQ(run.exitCode, 1);
    // The count is compared with 1, so printing the message a second time fails the test as well
    // as omitting it.
    EXPECT_EQ(run.err.count(QStringLiteral("No instrument port found.")), 1)
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("10C4:830F")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("--port PATH")));
    // A missing port must not be reported as a communication error too.
    EXPECT_FALSE(run.err.contains(QStringLiteral("Communication")));
    const CliRun list = RunCli({QStringLiteral("identify"), QStringLiteral("--list-ports"),
                                QStringLiteral("--lang"), QStringLiteral("EN")});
    // An empty port list is a valid answer. Standard output stays empty for scripts, and the
    // notice goes to the error stream.
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_TRUE(list.out.isEmpty());
    EXPECT_TRUE(list.err.contains(QStringLiteral("No instrument port found.")));
}

}  // namespace
}  // namespace quarin
