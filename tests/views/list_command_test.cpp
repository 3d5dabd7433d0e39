/*
 * Runs the command-line program as a separate process on the fixture's database file and checks
 * its output and exit codes. SetUp writes three measurements and the TID counter, then lets go of
 * the database so that the program can open the file. Tests pass their extra options to Run and
 * compare what it captured.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "views_fixture.h"

namespace quarin::views {
namespace {

struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

class ListCommandTest : public test::ViewsFixture {
protected:
    void SetUp() override {
        AddMeasurement(1, 402, QDateTime(QDate(2024, 3, 15), QTime(9, 5)), 5,
                       QStringLiteral("00003/0001"), QStringLiteral("HW8_1"));
        AddMeasurement(2, 215, QDateTime(QDate(2024, 3, 16), QTime(23, 59)), std::nullopt,
                       QStringLiteral("00004/0001"), QStringLiteral("TB_2"));
        AddMeasurement(3, 214, QDateTime(QDate(2024, 3, 17), QTime(0, 0)), std::nullopt,
                       QStringLiteral("00004/0002"), QStringLiteral("TB_3"));
        // The counter value 4 makes 00004/ the last transfer, which is what --group 1 selects
        // below: MIDs 2 and 3, but not MID 1 with 00003/.
        db::Table ids(*db_, u"Id");
        db::Record counter = ids.NewRecord();
        counter.Set(u"Name", db::Value(u"TID"));
        counter.Set(u"Wert", db::Value(4));
        ids.Append(counter);
        // db_ is empty from here on, so tests of this class must not dereference it.
        db_.reset();  // the CLI opens the file itself
    }
    // Puts "list --db <fixture file>" before the given arguments, waits up to 60 seconds and
    // returns the exit code with both output streams decoded as UTF-8.
    CliResult Run(QStringList arguments) {
        QProcess process;
        process.setProgram(QStringLiteral(QUARIN_CLI_PATH));
        process.setArguments(
            QStringList{QStringLiteral("list"), QStringLiteral("--db"), fixture_.Path()} +
            arguments);
        process.start();
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(ListCommandTest, PrintsTheFilteredListUnderAHeading) {
    const QString heading = QStringLiteral("MID\tMessart\tMessnr\tZeit\tBezeichnung\tAID\n");
    const CliResult all = Run({});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_EQ(all.out, heading + QStringLiteral("1\t402\tHW8_1\t15.03.2024 09:05\tMessung 402\t5\n"
                                                "2\t215\tTB_2\t16.03.2024 23:59\tMessung 215\t\n"
                                                "3\t214\tTB_3\t17.03.2024 00:00\tMessung 214\t\n"));

    // Kind 202-213 finds MID 2 because that range also takes in 215, but not the 214 of MID 3.
    // From and to 16.03. also finds MID 3, since the end of the range includes midnight at the
    // start of the 17th.
    const struct {
        QStringList arguments;
        QStringList mids;
    } cases[] = {
        {{QStringLiteral("--kind"), QStringLiteral("202-213")}, {QStringLiteral("2")}},
        {{QStringLiteral("--group"), QStringLiteral("1")},
         {QStringLiteral("2"), QStringLiteral("3")}},
        {{QStringLiteral("--group"), QStringLiteral("6")}, {QStringLiteral("1")}},
        {{QStringLiteral("--from"), QStringLiteral("16.03.2024"), QStringLiteral("--to"),
          QStringLiteral("16.03.2024")},
         {QStringLiteral("2"), QStringLiteral("3")}},
        {{QStringLiteral("--to"), QStringLiteral("15.03.2024")}, {QStringLiteral("1")}},
    };
    for (const auto& c : cases) {
        const CliResult result = Run(c.arguments);
        ASSERT_EQ(result.code, 0) << result.err.toStdString();
        // Skipping empty parts drops the one after the final newline, which would otherwise count
        // as a row with an empty MID.
        QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        // Taking the heading off here leaves only data rows for the loop. The split removed its
        // newline, so it is added back for the comparison.
        EXPECT_EQ(lines.takeFirst() + u'\n', heading);
        QStringList mids;
        for (const QString& line : lines)
            mids << line.section(u'\t', 0, 0);
        EXPECT_EQ(mids, c.mids) << c.arguments.join(u' ').toStdString();
    }
}

TEST_F(ListCommandTest, BadOptionsAreUsageErrors) {
    // In turn: a group number out of range, a kind that is no number, a date not written as
    // dd.mm.yyyy, and a stray argument.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--group"), QStringLiteral("9")},
          QStringList{QStringLiteral("--kind"), QStringLiteral("x")},
          QStringList{QStringLiteral("--from"), QStringLiteral("2024-03-15")},
          QStringList{QStringLiteral("extra")}}) {
        EXPECT_EQ(Run(arguments).code, 2) << arguments.join(u' ').toStdString();
    }
    // Run would pass the fixture's own file, so the process is set up by hand. A database that
    // does not exist gives exit code 1, distinct from the 2 for bad usage.
    QProcess process;
    process.setProgram(QStringLiteral(QUARIN_CLI_PATH));
    process.setArguments({QStringLiteral("list"), QStringLiteral("--db"),
                          fixture_.File(QStringLiteral("missing.ABS"))});
    process.start();
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 1);
}

}  // namespace
}  // namespace quarin::views
