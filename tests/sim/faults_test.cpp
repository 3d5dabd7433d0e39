/*
 * Drives the simulator with one fault option at a time and checks what the client sees on the
 * line, in several tests also against the transcript. Transcript rows are read by position: 2 is
 * the command, 3 the reply and 4 a note, which stays empty for an ordinary exchange. Each test
 * starts its own session on the hw3000 fixture, so the options that count commands or replies
 * begin afresh.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include "sim_session.h"

namespace quarin::test {
namespace {

QByteArray Joined(const QList<QByteArray>& chunks) {
    QByteArray all;
    for (const QByteArray& c : chunks)
        all += c;
    return all;
}

TEST(SimFaults, CrLfLeavesTheLineFeedAtTheStartOfTheNextReply) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim")), {QStringLiteral("--crlf")}));
    EXPECT_EQ(sim.Exchange("R001"), "HW3000\r");
    EXPECT_EQ(sim.Exchange("R004"), "\n3000-44120\r");
    // The transcript credits both line-end bytes to the first reply, although the client meets the
    // LF only in its second read.
    EXPECT_EQ(sim.TranscriptRows().at(0).at(3), "HW3000\\r\\n");
}

TEST(SimFaults, GarbageFirstReplacesOnlyTheFirstReply) {
    SimSession sim;
    ASSERT_TRUE(
        sim.Start(SimFixture(QStringLiteral("hw3000.sim")), {QStringLiteral("--garbage-first")}));
    const QByteArray first = sim.Exchange("R001");
    // Only the CR is predictable in a garbled reply, so the test checks the ending and that the
    // whole differs from the real one.
    EXPECT_TRUE(first.endsWith('\r'));
    EXPECT_NE(first, "HW3000\r");
    EXPECT_EQ(sim.Exchange("R001"), "HW3000\r");
    const auto rows = sim.TranscriptRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].at(4), "garbage");
    EXPECT_EQ(rows[1].at(4), "");
}

TEST(SimFaults, SilentAfterKCommandsHearsButNeverAnswers) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim")),
                          {QStringLiteral("--silent-after"), QStringLiteral("2")}));
    EXPECT_EQ(sim.Exchange("R001"), "HW3000\r");
    EXPECT_EQ(sim.Exchange("R004"), "3000-44120\r");
    // The two answers above use up the limit of 2. Silence has no end mark, so each read below has
    // to wait out its 500 ms; the transcript rows then show that the commands were still heard.
    sim.Send("R002\r");
    EXPECT_TRUE(sim.ReadChunks(500).isEmpty());
    sim.Send("R001\r");
    EXPECT_TRUE(sim.ReadChunks(500).isEmpty());
    const auto rows = sim.TranscriptRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].at(2), "R002");
    EXPECT_EQ(rows[2].at(3), "");
    EXPECT_EQ(rows[2].at(4), "silent");
    EXPECT_EQ(rows[3].at(4), "silent");
}

TEST(SimFaults, CloseAfterKCommandsHangsUpAndRemovesTheLink) {
    SimSession sim;
    const QString link = sim.TempPath(QStringLiteral("instrument"));
    ASSERT_TRUE(sim.Start(
        SimFixture(QStringLiteral("hw3000.sim")),
        {QStringLiteral("--close-after"), QStringLiteral("1"), QStringLiteral("--link"), link}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(sim.Exchange("R001"), "HW3000\r") << "the reply is complete before the line goes";
    EXPECT_TRUE(sim.SeesHangUp(5000));
    ASSERT_TRUE(sim.Process().waitForFinished(5000));
    EXPECT_EQ(sim.Process().exitCode(), 0);
    // QFileInfo::exists() follows a link and is false for a dangling one, so isSymLink() is needed
    // as well to catch a link left behind.
    EXPECT_FALSE(QFileInfo(link).exists() || QFileInfo(link).isSymLink());
}

TEST(SimFaults, TrickleSendsOneBytePerInterval) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim")),
                          {QStringLiteral("--trickle"), QStringLiteral("30")}));
    // Seven bytes, one every 30 ms: the whole reply needs at least 210 ms.
    QElapsedTimer clock;
    clock.start();
    sim.Send("R001\r");
    EXPECT_EQ(Joined(sim.ReadChunks(5000, 7)), "HW3000\r");
    EXPECT_GE(clock.elapsed(), 210);
}

TEST(SimFaults, LatencyHoldsTheReplyBack) {
    SimSession sim;
    ASSERT_TRUE(sim.Start(SimFixture(QStringLiteral("hw3000.sim")),
                          {QStringLiteral("--latency"), QStringLiteral("400")}));
    // The reply cannot be complete before the latency has passed (a lower
    // bound: a slow machine cannot break it).
    QElapsedTimer clock;
    clock.start();
    sim.Send("R001\r");
    EXPECT_EQ(sim.ReadLine(), "HW3000\r");
    EXPECT_GE(clock.elapsed(), 400);
}

}  // namespace
}  // namespace quarin::test
