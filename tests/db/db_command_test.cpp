/*
 * Runs the command line program's db commands against files in a temporary folder and judges them
 * by exit code, printed text and what is left on disk. Each test has its own TempHome, and most
 * follow a change with db check, whose row counts show what the change did. Test rows go in
 * through the sqlite3 shell, so they do not depend on the program's own writing code. Exit code 0
 * stands for success, 1 for a refusal or failure and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSettings>

#include "db/password_hash.h"

#include "support/cli_run.h"
#include "support/temp_home.h"

namespace {

using quarin::test::CliRun;
using quarin::test::RunCli;

TEST(DbCommand, CreatesAnEmptyMainDatabaseThatChecksAndNeedsNoUpgrade) {
    quarin::test::TempHome home;
    const QString path = home.File(QStringLiteral("x/QUARIN18.ABS"));
    const CliRun created = RunCli({QStringLiteral("db"), QStringLiteral("create"), path});
    // Fatal on failure, because the check and the upgrade below say nothing without a database to
    // work on.
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    const CliRun checked = RunCli({QStringLiteral("db"), QStringLiteral("check"), path});
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("Kunden 0, Anlagen 0, messung 0")))
        << checked.out.toStdString();
    // One line end means the whole report is a single line; an extra notice on standard output
    // would raise the count.
    EXPECT_EQ(checked.out.count(u'\n'), 1);
    const CliRun upgraded = RunCli({QStringLiteral("db"), QStringLiteral("upgrade"), path});
    EXPECT_EQ(upgraded.exitCode, 0);
    EXPECT_FALSE(upgraded.out.contains(QStringLiteral("Objects")));
}

TEST(DbCommand, CreateNeverOverwrites) {
    quarin::test::TempHome home;
    const QString path = home.File(QStringLiteral("QUARIN18.ABS"));
    {
        // The inner block ends the QFile's life, which flushes and closes it before the other
        // process looks at the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Messdaten");
    }
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("create"), path}).exitCode, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exit code alone would not show that the file was spared, so its bytes are read back.
    // They are not a database, so create has to respect a foreign file too.
    EXPECT_EQ(file.readAll(), QByteArray("Messdaten"));
}

TEST(DbCommand, CheckOfATextFileOrAMissingFileFailsAndCreatesNothing) {
    quarin::test::TempHome home;
    const QString text = home.File(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Kundennr;Name1\n");
    }
    // The language is fixed to English because the expectation below looks for English words.
    const CliRun onText = RunCli({QStringLiteral("db"), QStringLiteral("check"), text,
                                  QStringLiteral("--lang"), QStringLiteral("EN")});
    EXPECT_EQ(onText.exitCode, 1);
    EXPECT_TRUE(onText.err.contains(QStringLiteral("Not a usable main database")))
        << onText.err.toStdString();
    const QString missing = home.File(QStringLiteral("missing.abs"));
    const CliRun onMissing = RunCli({QStringLiteral("db"), QStringLiteral("check"), missing,
                                     QStringLiteral("--lang"), QStringLiteral("EN")});
    EXPECT_EQ(onMissing.exitCode, 1);
    EXPECT_TRUE(onMissing.err.contains(QStringLiteral("does not exist")));
    // SQLite can create a file merely by opening a path, so a check that opened carelessly would
    // leave an empty database behind.
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace

namespace {

// A created main database with one customer, one installation and one
// measurement written through plain SQL, as another program would leave it.
QString CreatedWithData(const quarin::test::TempHome& home, const QString& name) {
    const QString path = home.File(name);
    // EXPECT instead of ASSERT, since a fatal assertion needs a function returning void. After a
    // failure here the function goes on and still returns the path.
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("create"), path}).exitCode, 0);
    QProcess sqlite;
    // The shell takes the file and the statements as arguments and ends after running them. The
    // rows form a chain: customer 1 owns installation 1, which owns measurement 1, and the MID
    // counter is set to that same 1.
    sqlite.start(QStringLiteral("sqlite3"),
                 {path, QStringLiteral("INSERT INTO Kunden (KID, Kundennr) VALUES (1, '0000001');"
                                       "INSERT INTO Anlagen (KID, AID) VALUES (1, 1);"
                                       "INSERT INTO messung (AID, MID) VALUES (1, 1);"
                                       "INSERT INTO Id (Name, Wert) VALUES ('MID', 1);")});
    // The wait also returns false if the program could not be started, hence the hint at the
    // package.
    EXPECT_TRUE(sqlite.waitForFinished(30000)) << "sqlite3 (Debian package sqlite3) is needed";
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    return path;
}

// The row counts tell the story: 1, 1, 1 when the backup is made, 1, 1, 0 after emptying the
// measurements, 1, 1, 1 after the restore and 0, 0, 0 after emptying everything.
TEST(DbCommand, BackupRestoreAndEmptyTheMainDatabase) {
    quarin::test::TempHome home;
    const QString main = CreatedWithData(home, QStringLiteral("QUARIN18.ABS"));
    const QString backup = home.File(QStringLiteral("QUARIN18_202612251200.abs"));
    const QString dbOption = QStringLiteral("--db=") + main;

    const CliRun backedUp =
        RunCli({QStringLiteral("db"), QStringLiteral("backup"), backup, dbOption});
    ASSERT_EQ(backedUp.exitCode, 0) << backedUp.err.toStdString();

    // Without --yes nothing is emptied; --measurements keeps the customers.
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("empty"),
                      QStringLiteral("--measurements"), dbOption})
                  .exitCode,
              1);
    // The refused call must stop before it deletes anything, so the measurement is still counted.
    EXPECT_TRUE(RunCli({QStringLiteral("db"), QStringLiteral("check"), main})
                    .out.contains(QStringLiteral("messung 1")));
    const CliRun emptied =
        RunCli({QStringLiteral("db"), QStringLiteral("empty"), QStringLiteral("--measurements"),
                QStringLiteral("--yes"), dbOption});
    ASSERT_EQ(emptied.exitCode, 0) << emptied.err.toStdString();
    const CliRun afterEmpty = RunCli({QStringLiteral("db"), QStringLiteral("check"), main});
    EXPECT_TRUE(afterEmpty.out.contains(QStringLiteral("Kunden 1, Anlagen 1, messung 0")))
        << afterEmpty.out.toStdString();

    // A restore replaces the present data and so wants --yes as well; without it the command ends
    // with 1.
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("restore"), backup, dbOption}).exitCode,
              1);
    const CliRun restored = RunCli({QStringLiteral("db"), QStringLiteral("restore"), backup,
                                    QStringLiteral("--yes"), dbOption});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    // The measurement was gone before this step, so a count of 1 can only come from the backup.
    EXPECT_TRUE(RunCli({QStringLiteral("db"), QStringLiteral("check"), main})
                    .out.contains(QStringLiteral("Kunden 1, Anlagen 1, messung 1")));

    const CliRun all = RunCli({QStringLiteral("db"), QStringLiteral("empty"),
                               QStringLiteral("--all"), QStringLiteral("--yes"), dbOption});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_TRUE(RunCli({QStringLiteral("db"), QStringLiteral("check"), main})
                    .out.contains(QStringLiteral("Kunden 0, Anlagen 0, messung 0")));
}

TEST(DbCommand, RestoreRefusesABackupOfAnotherDatabaseAndUsageErrorsAreTwo) {
    quarin::test::TempHome home;
    const QString main = CreatedWithData(home, QStringLiteral("QUARIN18.ABS"));
    // This database gets the very same rows as the main one, so the refusal below cannot be due to
    // missing or different rows.
    const QString other = CreatedWithData(home, QStringLiteral("Firma2.abs"));
    const QString dbOption = QStringLiteral("--db=") + main;
    const CliRun refused = RunCli({QStringLiteral("db"), QStringLiteral("restore"), other,
                                   QStringLiteral("--yes"), dbOption});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("QUARIN18"))) << refused.err.toStdString();

    // The command wants one of --all and --measurements. Naming neither, as here, or both, as in
    // the next call, is wrong usage and gives 2 even though --yes is present.
    EXPECT_EQ(
        RunCli({QStringLiteral("db"), QStringLiteral("empty"), QStringLiteral("--yes"), dbOption})
            .exitCode,
        2);
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("empty"), QStringLiteral("--all"),
                      QStringLiteral("--measurements"), QStringLiteral("--yes"), dbOption})
                  .exitCode,
              2);
    // The target file is left out, which counts as wrong usage, not as a failed backup.
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("backup"), dbOption}).exitCode, 2);

    // A database of ours that lacks tables is told apart from a foreign file.
    QProcess sqlite;
    // Dropping one table leaves a valid SQLite file, so the check has to name the table instead of
    // giving the message for a text file.
    sqlite.start(QStringLiteral("sqlite3"), {other, QStringLiteral("DROP TABLE Hcheck;")});
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    const CliRun lacking = RunCli({QStringLiteral("db"), QStringLiteral("check"), other,
                                   QStringLiteral("--lang"), QStringLiteral("EN")});
    EXPECT_EQ(lacking.exitCode, 1);
    EXPECT_TRUE(lacking.err.contains(QStringLiteral("Update Error 1, tables missing: Hcheck")))
        << lacking.err.toStdString();
}

}  // namespace

namespace {

TEST(DbCommand, ProtectCodeWritesTheConfigLinesOfAFiveDigitCode) {
    quarin::test::TempHome home;
    QProcess cli;
    // The stage folder macro has to expand to a string literal, as it is joined with the program
    // name at compile time. QProcess is used directly because this command reads its input from
    // standard input.
    cli.start(QStringLiteral(QUARIN_STAGE_DIR "/quarin-cli"),
              {QStringLiteral("db"), QStringLiteral("protect-code")});
    cli.write("47110\n");
    // Closing the channel signals the end of input; a program reading up to that point would
    // otherwise wait until the time limit.
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QString printed = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_FALSE(printed.contains(QStringLiteral("47110")));

    // The lines as an installer puts them into config.ini.
    const QString ini = home.File(QStringLiteral("config.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(printed.toUtf8());
    }
    // Parsing the output with QSettings shows that section, key and value survive the ini format,
    // which a plain text comparison would not.
    QSettings settings(ini, QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("DATABASE/DeleteCode")).toString();
    EXPECT_TRUE(quarin::db::PasswordMatches(stored, u"47110"));
    // A code that differs only in its last digit must not match.
    EXPECT_FALSE(quarin::db::PasswordMatches(stored, u"47111"));

    QProcess wrong;
    wrong.start(QStringLiteral(QUARIN_STAGE_DIR "/quarin-cli"),
                {QStringLiteral("db"), QStringLiteral("protect-code")});
    // Four digits are one too few, so the command has to end with 1 instead of protecting them.
    wrong.write("4711\n");
    wrong.closeWriteChannel();
    ASSERT_TRUE(wrong.waitForFinished(60000));
    EXPECT_EQ(wrong.exitCode(), 1);
}

}  // namespace
