/*
 * Checks the serial line itself: speeds, reply order and timing, transcript escaping, binary
 * loader frames and shutdown by signal. The speed tests send at one rate, switch the client with
 * SetSpeed and then use the transcript to tell a lost command from one that was heard but has no
 * reply. Transcript column 0 is a time, 1 the line speed, 2 the command, 3 the reply and 4 a note.
 * Reads that expect silence run for a fixed time, since nothing marks its end.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "sim_session.h"

namespace quarin::test {
namespace {

// Chunks may split a reply at any byte, so tests compare the joined bytes and not the chunks.
QByteArray Joined(const QList<QByteArray>& chunks) {
    QByteArray all;
    for (const QByteArray& c : chunks)
        all += c;
    return all;
}

TEST(SimLine, CommandAtAnotherSpeedThanTheInstrumentsIsLost) {
    SimSession sim;
    // The client opens at 9600 while this instrument talks at 115200, so the first command is lost
    // until SetSpeed brings the two together.
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim")), {}, 9600));
    sim.Send("R001\r");
    EXPECT_TRUE(sim.ReadChunks(500).isEmpty());
    ASSERT_TRUE(sim.SetSpeed(115200));
    EXPECT_EQ(sim.Exchange("R001"), "HW3000\r");
    const auto rows = sim.TranscriptRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].at(1), "9600");
    EXPECT_EQ(rows[0].at(4), "lost: instrument at 115200");
    EXPECT_EQ(rows[1].at(1), "115200");
}

TEST(SimLine, ExtendedRq110RaisesItsSpeedSilentlyAndFallsBackAtItsOwn) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("rq110.sim")), {}, 9600));
    EXPECT_EQ(sim.Exchange("R001"), "RQ110\r");
    sim.Send("W9521\r");
    EXPECT_TRUE(sim.ReadChunks(300).isEmpty()) << "no reply to the speed change";
    sim.Send("R001\r");
    EXPECT_TRUE(sim.ReadChunks(300).isEmpty()) << "still at 9600: lost";
    ASSERT_TRUE(sim.SetSpeed(115200));
    // A lone CR at the new speed draws the unknown-command reply, which proves that both ends
    // agree without running a real command.
    EXPECT_EQ(sim.Exchange(""), "\\E001\r");
    EXPECT_EQ(sim.Exchange("R004"), "0110-20714\r");
    // No command asks for the lower speed: the client just switches back, and the instrument must
    // answer at 9600 again.
    ASSERT_TRUE(sim.SetSpeed(9600));
    EXPECT_EQ(sim.Exchange("R001"), "RQ110\r");
    const auto rows = sim.TranscriptRows();
    // The six rows are four answered commands, the silent W9521 and the lost R001, so commands
    // without a reply are logged too.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1].at(2), "W9521");
    EXPECT_EQ(rows[1].at(4), "no reply; speed 115200");
    EXPECT_EQ(rows[2].at(4), "lost: instrument at 115200");
}

// A simulator held up by a busy machine reads the speed-change command only
// after the client has already switched: the command was still sent at the
// old speed and must be heard.
TEST(SimLine, SpeedChangeCommandReadOnlyAfterTheClientSwitchedIsHeard) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("rq110.sim")), {}, 9600));
    EXPECT_EQ(sim.Exchange("R001"), "RQ110\r");
    const auto pid = static_cast<pid_t>(sim.Process().processId());
    // Stopping the process leaves W9521 waiting unread while the client changes speed, which
    // forces the late read without relying on timing.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    sim.Send("W9521\r");
    // The result is kept and asserted only after SIGCONT; an assertion here would return from the
    // test with the simulator still stopped.
    const bool switched = sim.SetSpeed(115200);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(switched);
    EXPECT_EQ(sim.Exchange(""), "\\E001\r");
    const auto rows = sim.TranscriptRows();
    ASSERT_EQ(rows.size(), 3);
    // The row must carry 9600, the speed the command was sent at, although the line was at 115200
    // by the time it was read.
    EXPECT_EQ(rows[1].at(1), "9600");
    EXPECT_EQ(rows[1].at(4), "no reply; speed 115200");
    EXPECT_EQ(rows[2].at(1), "115200");
    EXPECT_EQ(rows[2].at(4), "");
}

// The allowance for a late look does not excuse a client that stays at a
// speed the instrument does not talk at.
TEST(SimLine, CommandLongAfterASwitchToTheWrongSpeedIsLost) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("rq110.sim")), {}, 9600));
    EXPECT_EQ(sim.Exchange("R001"), "RQ110\r");
    ASSERT_TRUE(sim.SetSpeed(115200));
    // The full second lets the allowance for a late look run out before the next command; sent at
    // once, R001 could still pass as a command from before the switch.
    EXPECT_TRUE(sim.ReadChunks(1000).isEmpty());
    sim.Send("R001\r");
    EXPECT_TRUE(sim.ReadChunks(300).isEmpty());
    const auto rows = sim.TranscriptRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].at(1), "115200");
    EXPECT_EQ(rows[1].at(4), "lost: instrument at 9600");
}

TEST(SimLine, RepliesKeepTheOrderOfTheirCommands) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim"))));
    // Three commands go out in one write. The replies are 7, 11 and 5 bytes with their CRs, which
    // makes the 23 bytes awaited.
    sim.Send("R001\rR004\rR002\r");
    EXPECT_EQ(Joined(sim.ReadChunks(5000, 23)), "HW3000\r3000-44120\r2.14\r");
}

TEST(SimLine, RepliesArriveNoFasterThanTheLineSpeed) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("rq110.sim")), {}, 9600));
    // 10 command characters out and 6 + 121 + CR back are 138 characters of
    // 10 bits: 143.75 ms at 9600 baud. A busy machine only makes it longer,
    // so the lower bound holds however the test is scheduled.
    QElapsedTimer clock;
    clock.start();
    sim.Send("R30310000\r");
    const QByteArray reply = sim.ReadLine();
    EXPECT_GE(clock.elapsed(), 143);
    EXPECT_EQ(reply.size(), 128);
    EXPECT_TRUE(reply.startsWith("00001\\1000123"));
}

TEST(SimLine, TranscriptEscapesEveryByteThatIsNotPrintable) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim"))));
    EXPECT_EQ(sim.Exchange("R40102"), "02;15,4;Heiz\xF6l EL;\r");
    sim.Exchange("R3031\t0");
    const auto rows = sim.TranscriptRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].at(3), "02;15,4;Heiz\\xF6l EL;\\r");
    EXPECT_EQ(rows[1].at(2), "R3031\\t0");
    // The reply's own backslash is escaped as well, so \E002 is logged with two backslashes and
    // cannot be confused with an escaped byte.
    EXPECT_EQ(rows[1].at(3), "\\\\E002\\r");
    bool ok = false;
    EXPECT_GE(rows[1].at(0).toDouble(&ok), rows[0].at(0).toDouble());
    EXPECT_TRUE(ok);
}

// Builds a loader frame of 517 bytes: two lead bytes, the block number with its high byte first,
// 512 bytes of data and an end byte. Block 513 is sent as 02 01. Passing a last byte other than
// the default 03 gives a frame the simulator must refuse.
QByteArray Frame(int block, char fill, char last = 0x03) {
    QByteArray f;
    f.append(char(0x02)).append(char(0x07)).append(char(block >> 8)).append(char(block & 0xFF));
    f.append(QByteArray(512, fill)).append(last);
    return f;
}

TEST(SimLine, LoaderFramesAreAcknowledgedAndWrittenToFlash) {
    SimSession sim;
    const QString dump = sim.TempPath(QStringLiteral("flash.txt"));
    const QString fixture = sim.TempPath(QStringLiteral("logo.sim"));
    QFile fx(fixture);
    ASSERT_TRUE(fx.open(QIODevice::WriteOnly));
    fx.write(
        "[instrument]\nfamily = HW3000\nname = HW3000\n[flash]\nblock 600 = hex: 10 00 00 01\n");
    fx.close();
    ASSERT_TRUE(sim.Start(fixture, {QStringLiteral("--flash-dump"), dump}));
    // CRs inside a frame are data.
    sim.Send(Frame(512, '\r'));
    EXPECT_EQ(Joined(sim.ReadChunks(5000, 1)), QByteArray(1, 0x06));
    // The end byte 04 makes this frame invalid: it is answered with 15 instead of 06, and block
    // 513 must not appear in the dump.
    sim.Send(Frame(513, char(0xFF), 0x04));
    EXPECT_EQ(Joined(sim.ReadChunks(5000, 1)), QByteArray(1, 0x15));
    EXPECT_EQ(sim.Exchange("R001"), "HW3000\r") << "back to command lines after a frame";
    const auto rows = sim.TranscriptRows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0].at(2), "<frame block 512>");
    EXPECT_EQ(rows[1].at(4), "frame refused");
    EXPECT_EQ(sim.Stop(), 0);
    // The dump is read after Stop, when the simulator can no longer be writing to it. The fixture
    // gave 4 bytes for block 600, so 508 bytes of FF fill it up to 512.
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The received block, then the fixture's, padded as erased flash.
    EXPECT_EQ(file.readAll(), "block 512\n" + QByteArray(512, '\r').toHex() +
                                  "\nblock 600\n10000001" + QByteArray(508, char(0xFF)).toHex() +
                                  '\n');
}

TEST(SimLine, InterruptSignalEndsCleanlyAndRemovesTheLink) {
    SimSession sim;
    const QString link = sim.TempPath(QStringLiteral("tty-sim"));
    ASSERT_TRUE(
        sim.Start(SimFixture(QStringLiteral("hw3000.sim")), {QStringLiteral("--link"), link}));
    // The link must point at the same device path that the session reports, so a client may open
    // either.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.DevicePath());
    ::kill(static_cast<pid_t>(sim.Process().processId()), SIGINT);
    ASSERT_TRUE(sim.Process().waitForFinished(5000));
    EXPECT_EQ(sim.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.Process().exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

}  // namespace
}  // namespace quarin::test
