/*
 * Starts the staged program as a separate process while a guard in this test holds the
 * first-instance role, then checks the handed-over arguments and the clean exit.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

#include "shell/single_instance.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// A real second start of the program while this test plays the running one:
// the program hands its arguments over and ends without opening a window.
TEST(SecondProcess, HandsItsArgumentsToTheRunningInstanceAndEnds) {
    test::TempHome home;
    SingleInstanceGuard running;
    ASSERT_EQ(running.Arm(QStringLiteral("first")), SingleInstanceGuard::Role::First);
    // Connected before the process starts, so an early signal is not missed.
    QSignalSpy spy(&running, &SingleInstanceGuard::SecondStart);

    QProcess second;
    second.setProgram(QStringLiteral(QUARIN_STAGE_DIR "/quarin"));
    second.setArguments(
        {QStringLiteral("/K42"), QStringLiteral("/A07"), QStringLiteral("/tmp/Messung 1.xml")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start();
    ASSERT_TRUE(second.waitForStarted(10000));

    QElapsedTimer timer;
    timer.start();
    // Waits for both the signal and the exit, as either may come first. spy.wait also runs the
    // event loop here, and 20 seconds bound the whole wait.
    while ((spy.isEmpty() || second.state() != QProcess::NotRunning) && timer.elapsed() < 20000)
        spy.wait(50);
    ASSERT_EQ(spy.size(), 1) << second.readAllStandardError().toStdString();
    const QStringList lines = spy.front().front().toStringList();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("quarin")));
    // The path with a space must arrive as one argument, giving four entries with the program
    // name.
    EXPECT_EQ(lines.mid(1), (QStringList{"/K42", "/A07", "/tmp/Messung 1.xml"}));
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

}  // namespace
}  // namespace quarin
