#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "support/cli_run.h"
#include "support/temp_home.h"

namespace {

using quarin::test::CliRun;
using quarin::test::RunCli;

TEST(DbCommand, CreatesAnEmptyMainDatabaseThatChecksAndNeedsNoUpgrade) {
    quarin::test::TempHome home;
    const QString path = home.File(QStringLiteral("x/QUARIN18.ABS"));
    const CliRun created = RunCli({QStringLiteral("db"), QStringLiteral("create"), path});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    const CliRun checked = RunCli({QStringLiteral("db"), QStringLiteral("check"), path});
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("Kunden 0, Anlagen 0, messung 0")))
        << checked.out.toStdString();
    EXPECT_EQ(checked.out.count(u'\n'), 1);
    const CliRun upgraded = RunCli({QStringLiteral("db"), QStringLiteral("upgrade"), path});
    EXPECT_EQ(upgraded.exitCode, 0);
    EXPECT_FALSE(upgraded.out.contains(QStringLiteral("Objects")));
}

TEST(DbCommand, CreateNeverOverwrites) {
    quarin::test::TempHome home;
    const QString path = home.File(QStringLiteral("QUARIN18.ABS"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Messdaten");
    }
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("create"), path}).exitCode, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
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
    const CliRun onText = RunCli({QStringLiteral("db"), QStringLiteral("check"), text});
    EXPECT_EQ(onText.exitCode, 1);
    EXPECT_TRUE(onText.err.contains(QStringLiteral("Not a usable main database")))
        << onText.err.toStdString();
    const QString missing = home.File(QStringLiteral("missing.abs"));
    const CliRun onMissing = RunCli({QStringLiteral("db"), QStringLiteral("check"), missing});
    EXPECT_EQ(onMissing.exitCode, 1);
    EXPECT_TRUE(onMissing.err.contains(QStringLiteral("not found")));
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
