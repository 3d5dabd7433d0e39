/*
 * Checks that a second program start hands its arguments to the first one over a local socket and
 * then gives way. Arm decides the role: First listens and emits SecondStart when a hand-over
 * arrives, Second has delivered its text. Each test with a guard runs in its own temporary home,
 * so the socket of a really running program is not touched. The wire tests check the message
 * decoding by itself, without a socket.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <atomic>
#include <thread>

#include "shell/single_instance.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Waits for the spy by pumping events; the guard answers from the event loop.
bool WaitFor(QSignalSpy& spy, int count = 1) {
    QElapsedTimer timer;
    timer.start();
    // Waits in slices of 50 ms for at most about 5 seconds, so a missing signal fails the test
    // instead of hanging it. A signal that came before the call counts too.
    while (spy.count() < count && timer.elapsed() < 5000)
        spy.wait(50);
    return spy.count() >= count;
}

TEST(SingleInstance, SocketLivesInTheUsersRuntimeFolder) {
    test::TempHome home;
    EXPECT_EQ(SingleInstanceGuard::DefaultSocketPath(),
              home.File(QStringLiteral("runtime/quarin-instance")));
}

TEST(SingleInstance, FirstListensAndASecondStartIsHandedOver) {
    test::TempHome home;
    SingleInstanceGuard first;
    ASSERT_EQ(first.Arm(QStringLiteral("/usr/bin/quarin")), SingleInstanceGuard::Role::First);
    QSignalSpy spy(&first, &SingleInstanceGuard::SecondStart);

    // The second start blocks until the first confirms, and the first answers
    // from its event loop: the second runs on a thread of its own.
    std::atomic<SingleInstanceGuard::Role> role = SingleInstanceGuard::Role::Failed;
    std::thread second([&role] {
        SingleInstanceGuard guard;
        role = guard.Arm(QStringLiteral("/usr/bin/quarin\n/K42\n/A07"));
    });
    const bool arrived = WaitFor(spy);
    // Joined before the ASSERT: leaving the test with a joinable thread would end the whole
    // process through std::terminate.
    second.join();
    ASSERT_TRUE(arrived) << "no hand-over arrived";
    EXPECT_EQ(role.load(), SingleInstanceGuard::Role::Second);
    // The text given to Arm is split at its line breaks, so the three lines arrive as a list of
    // three.
    EXPECT_EQ(spy.front().front().toStringList(), (QStringList{"/usr/bin/quarin", "/K42", "/A07"}));
}

TEST(SingleInstance, StaleSocketIsReplaced) {
    test::TempHome home;
    const QString path = SingleInstanceGuard::DefaultSocketPath();
    // A plain file at the socket's path plays the remains of a program that ended without cleaning
    // up: the name is taken, but nobody answers.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstanceGuard guard;
    EXPECT_EQ(guard.Arm(QStringLiteral("quarin")), SingleInstanceGuard::Role::First);
}

TEST(SingleInstance, SocketIsForItsUserOnly) {
    test::TempHome home;
    SingleInstanceGuard guard;
    ASSERT_EQ(guard.Arm(QStringLiteral("quarin")), SingleInstanceGuard::Role::First);
    const QFile::Permissions permissions = QFile::permissions(guard.SocketPath());
    EXPECT_FALSE(permissions &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

// With complete and bad both false, the decoder needs more bytes. Bad means that waiting would not
// help.
struct WireCase {
    const char* name;
    QByteArray bytes;
    bool complete;
    bool bad;
    QString text;
};

class HandOverWireTest : public ::testing::TestWithParam<WireCase> {};

TEST_P(HandOverWireTest, DecodesOnlyCompleteMessagesOfSaneSize) {
    const WireCase& c = GetParam();
    // A copy, because the decoder takes what it has read out of the buffer; after one whole
    // message nothing may remain.
    QByteArray buffer = c.bytes;
    QString text;
    bool bad = false;
    EXPECT_EQ(DecodeHandOver(buffer, text, bad), c.complete);
    EXPECT_EQ(bad, c.bad);
    if (c.complete) {
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(buffer.isEmpty());
    }
}

// Byte arrays with zeros are given their length, since the text would otherwise end at the first
// zero. Two bytes are too few for the header, and a message short of its last two bytes is
// incomplete. The four bytes of "oversized", read high byte first, announce about 2.1 billion,
// which is refused from the header alone.
INSTANTIATE_TEST_SUITE_P(
    Wire, HandOverWireTest,
    ::testing::Values(WireCase{"whole", EncodeHandOver(QStringLiteral("quarin\n/K42")), true, false,
                               QStringLiteral("quarin\n/K42")},
                      WireCase{"umlauts", EncodeHandOver(QStringLiteral("quarin\n/tmp/Müller.xml")),
                               true, false, QStringLiteral("quarin\n/tmp/Müller.xml")},
                      WireCase{"short_header", QByteArray("\0\0", 2), false, false, {}},
                      WireCase{"short_body",
                               EncodeHandOver(QStringLiteral("quarin\n/K42")).chopped(2),
                               false,
                               false,
                               {}},
                      WireCase{"oversized", QByteArray("\x7f\0\0\0", 4), false, true, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quarin
