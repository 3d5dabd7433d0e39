/*
 * Starts the quarin-cli binary against a simulated instrument and checks what reaches the
 * instrument and how the program exits. SetUp fills a database with two customers, one
 * installation for each and one inspector, and Run passes that database to the program. The tests
 * then read the program's output and, once the simulator has stopped, its transcript of received
 * commands. Exit code 0 stands for success, 1 for a failed operation and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "db/connection.h"
#include "db/table.h"
#include "sim_process.h"
#include "support/temp_home.h"

namespace quarin::test {
namespace {

using db::Value;

// The write commands of quarin-cli through the binary, against quarin-sim.
class CliWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef QUARIN_CLI_PATH
        // FAIL is fatal, so without the program the test is reported as failed and its body does
        // not run.
        FAIL() << "quarin-cli is missing: it is built with the tests";
#endif
        if (!SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
        dbPath_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        db::Connection::Create(dbPath_, db::DatabaseKind::Main);
        // This connection is local to SetUp and therefore closed before a test starts the program
        // on the same file.
        std::unique_ptr<db::Connection> db = db::Connection::Open(dbPath_, db::DatabaseKind::Main);
        db::Table kunden(*db, u"Kunden");
        db::Table anlagen(*db, u"Anlagen");
        db::Table pruefer(*db, u"Pruefer");
        // For i = 1 this gives customer 0000501 with installation 11, for i = 2 customer 0000502
        // with installation 12. The tests rely on these numbers.
        for (int i = 1; i <= 2; ++i) {
            db::Record k = kunden.NewRecord();
            k.Set(u"KID", Value(i));
            k.Set(u"Kundennr", Value(QStringLiteral("000050") + QString::number(i)));
            k.Set(u"Name1", Value(QStringLiteral("Kundin ") + QString::number(i)));
            kunden.Append(k);
            db::Record a = anlagen.NewRecord();
            a.Set(u"KID", Value(i));
            a.Set(u"AID", Value(10 + i));
            a.Set(u"Kundennr", Value(QStringLiteral("000050") + QString::number(i)));
            a.Set(u"Anlagennr", Value(QStringLiteral("01")));
            anlagen.Append(a);
        }
        db::Record p = pruefer.NewRecord();
        p.Set(u"Nr", Value(QStringLiteral("4")));
        p.Set(u"Name", Value(QStringLiteral("Paul Roth")));
        pruefer.Append(p);
    }

    // The exit code starts at -1, a value no test expects, so a run that did not finish cannot
    // pass for a result.
    struct Result {
        int exitCode = -1;
        QString out, err;
    };

    // Adds the database and the language to the given arguments. English is fixed because the
    // tests search the output for English words.
    Result Run(QStringList args) {
        Result r;
#ifdef QUARIN_CLI_PATH
        QProcess cli;
        // The child inherits the environment of the test and is pointed at the staged program
        // directory in addition.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUARIN_PROGRAM_DIR"), QStringLiteral(QUARIN_STAGE_DIR));
        cli.setProcessEnvironment(env);
        args << QStringLiteral("--db") << dbPath_ << QStringLiteral("--lang")
             << QStringLiteral("EN");
        cli.start(QStringLiteral(QUARIN_CLI_PATH), args);
        // False means that the program did not start or still runs after 30 s. The result then
        // keeps -1 and empty output.
        if (!cli.waitForFinished(30000))
            return r;
        r.exitCode = cli.exitCode();
        r.out = QString::fromUtf8(cli.readAllStandardOutput());
        r.err = QString::fromUtf8(cli.readAllStandardError());
#else
        static_cast<void>(args);
#endif
        return r;
    }

    TempHome home_;
    QString dbPath_;
};

// Counts the commands that begin with prefix, so a test need not spell out the rest of a command.
int CountOf(const QList<QByteArray>& commands, const QByteArray& prefix) {
    return static_cast<int>(
        std::count_if(commands.begin(), commands.end(),
                      [&](const QByteArray& c) { return c.startsWith(prefix); }));
}

TEST_F(CliWritesTest, SendsInstallationsAndInspectorsInTheOrderGiven) {
    SimProcess sim;
    const QString port =
        sim.Start(QStringLiteral("hw8000.sim"), {QStringLiteral("--freeze-clock")});
    ASSERT_FALSE(port.isEmpty());

    // Installation 12 is named before 11 to show that the given order is kept and not replaced by
    // that of the database.
    Result r =
        Run({QStringLiteral("send-installations"), QStringLiteral("12"), QStringLiteral("11"),
             QStringLiteral("--clear-first"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Two installations of two different customers, hence two customers.
    EXPECT_TRUE(r.out.contains(QStringLiteral("customers 2"))) << r.out.toStdString();

    r = Run(
        {QStringLiteral("send-inspectors"), QStringLiteral("4"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("inspectors 1"))) << r.out.toStdString();

    // The simulator is stopped before its transcript is read, so that no command can still be
    // added to it.
    sim.Stop();
    const QList<QByteArray> commands = sim.TranscriptCommands();
    // Two installations are sent, but this command may occur only once.
    EXPECT_EQ(CountOf(commands, "W301"), 1);
    // The transcript writes a backslash as two.
    const QList<QByteArray> firstParts = [&] {
        QList<QByteArray> list;
        for (const QByteArray& c : commands) {
            // Skips ten characters and takes the seven digits of the customer number. The position
            // holds for the transcript's spelling, where a backslash among the skipped characters
            // takes two places.
            if (c.startsWith("W3031"))
                list.push_back(c.mid(10, 7));
        }
        return list;
    }();
    EXPECT_EQ(firstParts, (QList<QByteArray>{"0000502", "0000501"}));
    // Four backslashes in this literal are two in the transcript and a single one on the line.
    EXPECT_EQ(CountOf(commands, "W306   0\\\\4  Paul Roth"), 1);
}

TEST_F(CliWritesTest, UsageErrorsExitWithTwoAndTouchNoInstrument) {
    // The clock cases cover a day that does not exist, a missing time, a valid date in a year that
    // is not accepted, and date and time given as two arguments where a single one is required.
    const QStringList cases[] = {
        {QStringLiteral("send-installations")},
        {QStringLiteral("send-installations"), QStringLiteral("abc")},
        {QStringLiteral("send-inspectors")},
        {QStringLiteral("clear-memory")},
        {QStringLiteral("set-clock"), QStringLiteral("31.02.2026 10:00:00")},
        {QStringLiteral("set-clock"), QStringLiteral("09.03.2026")},
        {QStringLiteral("set-clock"), QStringLiteral("01.01.2100 00:00:00")},
        {QStringLiteral("set-clock"), QStringLiteral("09.03.2026"), QStringLiteral("08:05:03")},
    };
    for (const QStringList& args : cases) {
        // No port is passed and no simulator runs, so the error has to be found in the arguments
        // alone.
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(u' ').toStdString();
    }
}

TEST_F(CliWritesTest, FailuresExitWithOne) {
    SimProcess sim;
    // The simulator is started so that it gives no replies, which makes every exchange with it run
    // into the time-out.
    const QString port = sim.Start(QStringLiteral("hw3000.sim"),
                                   {QStringLiteral("--silent-after"), QStringLiteral("0")});
    ASSERT_FALSE(port.isEmpty());
    // An unknown inspector number is refused before the instrument is asked.
    Result r = Run(
        {QStringLiteral("send-inspectors"), QStringLiteral("99"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.exitCode, 1);
    // The message has to name the number that was not found.
    EXPECT_TRUE(r.err.contains(QStringLiteral("99")));

    r = Run({QStringLiteral("set-clock"), QStringLiteral("09.03.2026 08:05:03"),
             QStringLiteral("--port"), port});
    EXPECT_EQ(r.exitCode, 1);
    // The failure must be reported once, even though the command fails at more than one level.
    EXPECT_EQ(r.err.count(QStringLiteral("Communication error")), 1) << r.err.toStdString();
}

}  // namespace
}  // namespace quarin::test
