/*
 * Runs the command line program as a separate process and checks its footer and logo commands by
 * exit code, output and written files. A test starts the simulator, passes its port with --port
 * and calls RunCli, which waits for the end and returns a Result. The expected exit codes are 0
 * for success, 1 for a failed action and 2 for incomplete arguments.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include "link/sim_process.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

using test::SimProcess;

// exitCode stays -1 when the program was not run or did not finish, which matches none of the
// codes the tests expect.
struct Result {
    int exitCode = -1;
    QString out, err;
};

// Blocks until the program ends, for at most 60 seconds. In a build without QUARIN_CLI_PATH
// nothing is started and the untouched Result comes back.
Result RunCli(const QStringList& args) {
    Result r;
#ifdef QUARIN_CLI_PATH
    QProcess cli;
    // setProcessEnvironment replaces the whole environment, so the variable is added to a copy of
    // the current one; otherwise PATH and the rest would be missing in the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUARIN_PROGRAM_DIR"), QStringLiteral(QUARIN_STAGE_DIR));
    cli.setProcessEnvironment(env);
    // The summaries are checked word for word in English.
    cli.start(QStringLiteral(QUARIN_CLI_PATH),
              QStringList(args) << QStringLiteral("--lang") << QStringLiteral("EN"));
    // After a timeout the destructor of QProcess kills the child.
    if (!cli.waitForFinished(60000))
        return r;
    r.exitCode = cli.exitCode();
    r.out = QString::fromUtf8(cli.readAllStandardOutput());
    r.err = QString::fromUtf8(cli.readAllStandardError());
#else
    static_cast<void>(args);
#endif
    return r;
}

TEST(CliInstrumentTextsTest, FooterFromAFileIntoTheInstrumentAndBack) {
    // A missing simulator fails the test instead of skipping it, so it cannot go unnoticed.
    if (!SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    test::TempHome home;
    const QString in = home.File(QStringLiteral("in.PFT"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("   Sanit\xE4r Huber\r\nTel. 07641 1234\r\n");
    file.close();
    SimProcess sim;
    const QString port = sim.Start(QStringLiteral("hw3000.sim"));
    ASSERT_FALSE(port.isEmpty());
    Result r = RunCli(
        {QStringLiteral("footer"), QStringLiteral("write"), in, QStringLiteral("--port"), port});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The file has two lines, but the footer of this instrument has ten; the others are written
    // empty.
    EXPECT_EQ(r.out, QStringLiteral("10 lines written\n"));
    const QString out = home.File(QStringLiteral("out.PFT"));
    r = RunCli({QStringLiteral("footer"), QStringLiteral("read"), QStringLiteral("--out"), out,
                QStringLiteral("--port"), port});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("   Sanitär Huber\nTel. 07641 1234\n\n")))
        << r.out.toStdString();
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The same text as on the console, but in the form of the file: Latin-1 and CRLF instead of
    // UTF-8 and a bare line feed. The leading blanks are part of the line and must survive.
    EXPECT_TRUE(saved.readAll().startsWith("   Sanit\xE4r Huber\r\nTel. 07641 1234\r\n\r\n"));
}

TEST(CliInstrumentTextsTest, LogoWithoutBridgeFailsAndUsageErrors) {
    if (!SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    test::TempHome home;
    const QString picture = home.File(QStringLiteral("logo.png"));
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    SimProcess sim;
    const QString port = sim.Start(QStringLiteral("hw8000.sim"));
    ASSERT_FALSE(port.isEmpty());
    Result r = RunCli(
        {QStringLiteral("logo"), QStringLiteral("send"), picture, QStringLiteral("--port"), port});
    EXPECT_EQ(r.exitCode, 1);
    // The picture is scaled in proportion: 100 * 256 / 300 = 85.3, so 85 rows. The sizes are
    // printed although the sending then fails.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("300 x 100 -> 256 x 85"))) << r.out.toStdString();
    EXPECT_FALSE(r.err.isEmpty());
    r = RunCli({QStringLiteral("logo"), QStringLiteral("erase"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.exitCode, 1);
    sim.Stop();
    // Both logo commands gave up before any command reached the instrument.
    EXPECT_TRUE(sim.TranscriptCommands().isEmpty());

    // Each call lacks the action or the file, and none names a port, so 2 has to come from
    // checking the arguments.
    for (const QStringList& args :
         {QStringList{QStringLiteral("logo")},
          QStringList{QStringLiteral("logo"), QStringLiteral("send")},
          QStringList{QStringLiteral("footer")},
          QStringList{QStringLiteral("footer"), QStringLiteral("write")}}) {
        EXPECT_EQ(RunCli(args).exitCode, 2) << args.join(u' ').toStdString();
    }
    // The arguments are complete here; a picture that does not exist is a failed action, 1, not a
    // usage error.
    EXPECT_EQ(RunCli({QStringLiteral("logo"), QStringLiteral("send"),
                      home.File(QStringLiteral("fehlt.png"))})
                  .exitCode,
              1);
}

}  // namespace
}  // namespace quarin
