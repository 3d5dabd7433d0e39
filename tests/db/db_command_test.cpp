#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "support/temp_home.h"

namespace {

// quarin-cli db as a script would run it, against the staged program folder.
struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

CliResult RunCli(const QStringList& arguments) {
    QProcess process;
    process.setProgram(QStringLiteral(QUARIN_STAGE_DIR "/quarin-cli"));
    process.setArguments(arguments);
    process.start();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(DbCommand, CreatesAnEmptyMainDatabaseThatChecksAndNeedsNoUpgrade) {
    quarin::test::TempHome home;
    const QString path = home.File(QStringLiteral("x/QUARIN18.ABS"));
    const CliResult created = RunCli({QStringLiteral("db"), QStringLiteral("create"), path});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const CliResult checked = RunCli({QStringLiteral("db"), QStringLiteral("check"), path});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("Kunden 0, Anlagen 0, messung 0")))
        << checked.out.toStdString();
    EXPECT_EQ(checked.out.count(u'\n'), 1);
    const CliResult upgraded = RunCli({QStringLiteral("db"), QStringLiteral("upgrade"), path});
    EXPECT_EQ(upgraded.code, 0);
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
    EXPECT_EQ(RunCli({QStringLiteral("db"), QStringLiteral("create"), path}).code, 1);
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
    const CliResult onText = RunCli({QStringLiteral("db"), QStringLiteral("check"), text});
    EXPECT_EQ(onText.code, 1);
    EXPECT_TRUE(onText.err.contains(QStringLiteral("Not a usable main database")))
        << onText.err.toStdString();
    const QString missing = home.File(QStringLiteral("missing.abs"));
    const CliResult onMissing = RunCli({QStringLiteral("db"), QStringLiteral("check"), missing});
    EXPECT_EQ(onMissing.code, 1);
    EXPECT_TRUE(onMissing.err.contains(QStringLiteral("not found")));
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
