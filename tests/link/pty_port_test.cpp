/*
 * Runs the termios port, and then the whole link on top of it, against a pseudo-terminal whose
 * master side the test plays. Bytes really pass through the kernel, but instrument delays are
 * counted on a fake clock, so time-outs of several seconds cost hardly any real time. In the link
 * tests the link's wait loop calls the pump, which moves the clock, reads commands from the master
 * and writes back the reply bytes that have fallen due. The port tests do without pump and clock
 * and talk to the master directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <deque>

#include "link/identification.h"
#include "link/instrument_link.h"
#include "link/termios_serial_port.h"
#include "link_fixture.h"

namespace quarin::test {
namespace {

// A pseudo-terminal whose far end the test plays. The test keeps only the
// master side open, so the port under test is the slave's only user.
class Pty {
public:
    // A constructor cannot use ASSERT, so a failed openpty just leaves master_ at -1. Tests have
    // to check Ok() before they use the path.
    Pty() {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            return;
        // The name is all that is kept of the slave, which the port opens again by path. The
        // master is made non-blocking so that the read loop in Receive ends when the queue is
        // empty instead of hanging.
        path_ = QString::fromLocal8Bit(name);
        ::close(slave);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        if (master_ >= 0)
            ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return master_ >= 0; }
    const QString& Path() const { return path_; }
    // Expects a single write to take the whole text; a partial one counts as a failure and is not
    // continued.
    void Send(const QByteArray& bytes) const {
        ASSERT_EQ(::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())),
                  bytes.size());
    }
    // What the port wrote, waiting up to `ms` for the first byte.
    QByteArray Receive(int ms = 500) const {
        QByteArray out;
        pollfd p{master_, POLLIN, 0};
        // With ms = 0 this only looks whether something is there, which is how the pump calls it
        // on each pass.
        if (::poll(&p, 1, ms) <= 0)
            return out;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
        return out;
    }

private:
    int master_ = -1;
    QString path_;
};

// The far end on the fake clock: each command line read from the master is
// answered with bytes due at fake times, written when the clock gets there.
class PtyInstrumentPump final : public Pump {
public:
    using Responder = std::function<ScriptedSerialPort::Reply(const QByteArray&)>;
    // Clock and terminal are held by reference and have to outlive the pump.
    PtyInstrumentPump(FakeClock& clock, const Pty& pty, Responder responder)
        : clock_(clock), pty_(pty), responder_(std::move(responder)) {}

    void PumpEvents() override {
        // The clock moves before anything else, so each pass makes 20 ms go by even when no byte
        // arrives, and a waiting link does reach its time-out.
        clock_.Advance(kStepMs);
        const QByteArray in = pty_.Receive(0);
        for (const char b : in) {
            // A command ends at the carriage return, which is not passed to the responder. An
            // unfinished line stays in line_ for the next pass.
            if (b != '\r') {
                line_.append(b);
                continue;
            }
            const ScriptedSerialPort::Reply reply = responder_(line_);
            // The latency delays the first byte and perByteMs each one after it. With 100 and 100,
            // a reply of 60 bytes ends 100 + 59 * 100 = 6000 ms after the command was read.
            std::int64_t at = clock_.MonotonicMs() + reply.latencyMs;
            for (qsizetype i = 0; i < reply.bytes.size(); ++i) {
                if (i > 0)
                    at += reply.perByteMs;
                due_.push_back({at, reply.bytes[i]});
            }
            line_.clear();
        }
        QByteArray now;
        // Bytes leave strictly in the order they were queued: only the front is looked at, so a
        // later reply cannot overtake an earlier one. With no latency the reply goes out in the
        // same pass.
        while (!due_.empty() && due_.front().first <= clock_.MonotonicMs()) {
            now.append(due_.front().second);
            due_.pop_front();
        }
        if (!now.isEmpty()) {
            pty_.Send(now);
            // The terminal hands the bytes over a moment later; on a busy
            // machine that moment must not count as instrument time.
            if (port_)
                port_->WaitReadable(1000);
        }
    }
    // Set afterwards because the link, which owns the port, needs the pump for its own
    // construction. Until then the pump skips the wait for the port.
    void SetPort(SerialPort* port) { port_ = port; }

    static constexpr std::int64_t kStepMs = 20;

private:
    FakeClock& clock_;
    const Pty& pty_;
    Responder responder_;
    SerialPort* port_ = nullptr;
    QByteArray line_;
    std::deque<std::pair<std::int64_t, char>> due_;
};

// --- the port itself --------------------------------------------------------------

TEST(TermiosPort, OpensExclusivelyAndReleasesOnClose) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TermiosSerialPort first;
    ASSERT_TRUE(first.Open(pty.Path()));
    EXPECT_FALSE(first.IsOpen());  // taken, not yet configured
    TermiosSerialPort second;
    // The first port holds the device from Open on, even though its IsOpen stays false until
    // Configure has succeeded.
    EXPECT_FALSE(second.Open(pty.Path()));
    EXPECT_TRUE(second.LastError());
    // A second Open on the same object fails and leaves the port as it was.
    ASSERT_TRUE(first.Configure(9600));
    EXPECT_FALSE(first.Open(pty.Path()));
    EXPECT_TRUE(first.LastError());
    EXPECT_TRUE(first.IsOpen());
    first.Close();
    EXPECT_EQ(first.Handle(), -1);
    // The object whose Open failed before can be used again once the device is free.
    EXPECT_TRUE(second.Open(pty.Path()));
}

TEST(TermiosPort, ConfiguresRawEightNoneOneAtTheRequestedSpeed) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    for (const auto& [baud, speed] : {std::pair<int, speed_t>{9600, B9600}, {115200, B115200}}) {
        SCOPED_TRACE(baud);
        // A new port for each speed; the previous one is destroyed at the end of its pass, which
        // frees the terminal for this Open.
        TermiosSerialPort port;
        ASSERT_TRUE(port.Open(pty.Path()));
        ASSERT_TRUE(port.Configure(baud));
        EXPECT_EQ(port.BaudRate(), baud);
        termios tio{};
        // Asks the kernel for the settings in force instead of relying on what the port remembers.
        ASSERT_EQ(::tcgetattr(port.Handle(), &tio), 0);
        EXPECT_EQ(::cfgetospeed(&tio), speed);
        EXPECT_EQ(::cfgetispeed(&tio), speed);
        // CSIZE covers several bits, so the masked value has to equal CS8; testing for non-zero
        // would also accept other sizes.
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0U);
        EXPECT_NE(tio.c_cflag & CREAD, 0U);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0U);
        // ICRNL would turn the carriage return that ends a reply into a line feed, ISTRIP would
        // clear the eighth bit, and IXON would swallow the XON and XOFF bytes.
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0U);
        EXPECT_EQ(tio.c_oflag & OPOST, 0U);
        // With both at zero a read returns at once with whatever is queued, so waiting is left to
        // WaitReadable.
        EXPECT_EQ(tio.c_cc[VMIN], 0);
        EXPECT_EQ(tio.c_cc[VTIME], 0);
    }
}

TEST(TermiosPort, RefusesASpeedTermiosCannotSet) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    // There is no termios speed constant for 12345. The port is refused as a whole, not left
    // running at some other speed.
    EXPECT_FALSE(port.Configure(12345));
    EXPECT_TRUE(port.LastError());
    EXPECT_FALSE(port.IsOpen());
}

TEST(TermiosPort, ModemLinesFailOnAPseudoTerminal) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    ASSERT_TRUE(port.Configure(115200));
    // A pseudo-terminal has no modem control lines, so both calls report failure without closing
    // the port.
    EXPECT_FALSE(port.SetDtr(true));
    EXPECT_FALSE(port.SetRts(true));
    // The line still works.
    EXPECT_TRUE(port.Write("R001\r"));
    EXPECT_EQ(pty.Receive(), QByteArray("R001\r"));
}

TEST(TermiosPort, BytesPassUnchangedAndStayQueuedUntilRead) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    ASSERT_TRUE(port.Configure(115200));
    // The length is given because the text contains a NUL, at which the constructor would
    // otherwise stop.
    const QByteArray raw("OK\r\n\x00\x11\x13\xfc", 8);  // CR, LF, NUL, XON, XOFF, 8-bit
    pty.Send(raw);
    ASSERT_TRUE(port.WaitReadable(1000));
    // The first wake-up may come before the last byte, so this waits for the full count, with a
    // bound on the number of tries.
    for (int i = 0; i < 100 && port.BytesWaiting() < raw.size(); ++i)
        port.WaitReadable(10);
    EXPECT_EQ(port.BytesWaiting(), raw.size());
    // The argument is an upper limit: two bytes are taken, and the other six stay queued for the
    // next call.
    EXPECT_EQ(port.ReadAvailable(2), QByteArray("OK"));
    EXPECT_EQ(port.ReadAvailable(100), raw.mid(2));
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_TRUE(port.ReadAvailable(10).isEmpty());
}

TEST(TermiosPort, ClosedPortReadsNothingAndWritesNothing) {
    TermiosSerialPort port;
    // On a port that was never opened, queries and reads give empty results, and writing and
    // waiting return false.
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_TRUE(port.ReadAvailable(10).isEmpty());
    EXPECT_FALSE(port.Write("R001\r"));
    EXPECT_FALSE(port.WaitReadable(0));
    EXPECT_FALSE(port.Open(QStringLiteral("/nonexistent/ttyUSB9")));
    EXPECT_TRUE(port.LastError());
}

// --- the link over a real pseudo-terminal, on the fake clock ---------------------------

struct PtyLink : TestServices {
    explicit PtyLink(PtyInstrumentPump::Responder responder)
        : pump(clock, pty, std::move(responder)) {
        link = std::make_unique<InstrumentLink>(services, std::make_unique<TermiosSerialPort>(),
                                                std::make_unique<FixedPortFinder>(pty.Path(), 3),
                                                pump);
        // Has to happen before the first command, so that the pump can wait for bytes to cross the
        // terminal.
        pump.SetPort(&link->Port());
    }
    // Declaration order matters: the pump refers to the terminal and the link uses the pump, so
    // they are built in this order and destroyed in reverse, the link first.
    Pty pty;
    PtyInstrumentPump pump;
    std::unique_ptr<InstrumentLink> link;
};

TEST(PtyLink, DtrFailureDoesNotStopIdentification) {
    PtyLink t([](const QByteArray& command) {
        if (command == "R001")
            return ScriptedSerialPort::Line("TB2000");
        if (command == "R301")
            return ScriptedSerialPort::Line("00001000020000000003");
        if (command == "R148")
            return ScriptedSerialPort::Line("260309080503");
        // Commands without a case of their own are echoed with a suffix, so the serial number
        // checked below shows that it came from R004.
        return ScriptedSerialPort::Line(command + "-answer");
    });
    ASSERT_TRUE(t.pty.Ok());
    ASSERT_TRUE(IdentifyInstrument(*t.link, true));
    EXPECT_EQ(t.link->Display().Device, QStringLiteral("TB2000"));
    EXPECT_EQ(t.link->Display().SerialNumber, QStringLiteral("R004-answer"));
    // The R148 reply has two digits each from year to second; 260309080503 is shown as 09.03.2026
    // 08:05:03.
    EXPECT_EQ(t.link->Display().Clock, QStringLiteral("09.03.2026 08:05:03"));
    EXPECT_TRUE(t.prompter.Texts(QStringLiteral("error")).isEmpty());
}

TEST(PtyLink, TimeOutCoversTheWholeReply) {
    struct Case {
        std::int64_t latencyMs;
        std::int64_t perByteMs;
        bool ok;
    };
    // The reply is 59 characters and a carriage return. Complete after 4800 ms it is accepted,
    // after 5200 ms it is not. The third one starts after 100 ms but ends only at 6000 ms, so an
    // early first byte does not extend the limit.
    for (const Case c : {Case{4800, 0, true}, Case{5200, 0, false}, Case{100, 100, false}}) {
        SCOPED_TRACE(c.latencyMs);
        PtyLink t([&](const QByteArray&) {
            return ScriptedSerialPort::Reply{QByteArray(59, 'x') + '\r', c.latencyMs, c.perByteMs};
        });
        ASSERT_TRUE(t.pty.Ok());
        EXPECT_EQ(t.link->SendCommand(u"R302"), c.ok);
        EXPECT_EQ(t.link->LinkError(), !c.ok);
        // After a time-out the part already received is not handed out; the text is empty.
        EXPECT_EQ(t.link->ReplyText().size(), c.ok ? 59 : 0);
    }
}

TEST(PtyLink, LineFeedAfterCarriageReturnBelongsToTheNextReplyUnlessDrained) {
    for (const bool drain : {false, true}) {
        SCOPED_TRACE(drain);
        PtyLink t([](const QByteArray& command) {
            // The four bytes go out in one write. The reply ends at the carriage return, so the
            // line feed is left in the input queue.
            if (command == "W3071")
                return ScriptedSerialPort::Reply{"OK\r\n", 0, 0};
            return ScriptedSerialPort::Line("00012");
        });
        ASSERT_TRUE(t.pty.Ok());
        ASSERT_TRUE(t.link->SendCommand(u"W3071"));
        EXPECT_EQ(t.link->ReplyText(), QStringLiteral("OK"));
        if (drain)
            t.link->DrainInput();
        ASSERT_TRUE(t.link->SendCommand(u"R301"));
        // Sending a command does not clear the queue by itself: without the drain the leftover
        // line feed becomes the first character of the next reply.
        EXPECT_EQ(t.link->ReplyText(), drain ? QStringLiteral("00012") : QStringLiteral("\n00012"));
    }
}

TEST(PtyLink, NoByteIsWrittenOnceLinkErrorIsSet) {
    // An empty reply queues no bytes, so the link waits until its time-out, on the fake clock.
    PtyLink t([](const QByteArray&) { return ScriptedSerialPort::Reply{"", 0, 0}; });
    ASSERT_TRUE(t.pty.Ok());
    EXPECT_FALSE(t.link->SendCommand(u"R001"));  // silent: times out
    EXPECT_EQ(t.pty.Receive(0), QByteArray());   // the pump took "R001\r" already
    // Both ways of writing refuse from here on; the error raised by the first command is not
    // cleared by trying again.
    EXPECT_FALSE(t.link->SendCommand(u"R004"));
    EXPECT_FALSE(t.link->WriteRaw("W9521\r"));
    t.link->DrainInput();
    // Waits 50 ms of real time, so that a byte sent by mistake would have time to arrive.
    EXPECT_EQ(t.pty.Receive(50), QByteArray());
}

}  // namespace
}  // namespace quarin::test
