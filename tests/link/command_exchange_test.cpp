/*
 * Drives InstrumentLink over a scripted serial port and a fake clock, so time-outs and idle
 * closing are tested without real waiting. SendCommand opens the port if needed, writes the
 * command with a carriage return and waits for a reply ended by one, which ReplyText then holds. A
 * failed exchange sets LinkError, and until ClearLinkError is called further exchanges return at
 * once. Between exchanges, Service has to be called regularly, as its ticks count down to the
 * closing of an idle port.
 */
#include <gtest/gtest.h>

#include "link/instrument_link.h"
#include "link_fixture.h"

namespace quarin::test {
namespace {

// --- the time-out covers the whole reply ---------------------------------------

struct TimingCase {
    // Used as the suffix of the test name, so it must be unique and consist of letters, digits and
    // underscores.
    const char* name;
    // Delay until the first byte arrives. Each further byte follows perByteMs later, so ten bytes
    // with 3900 and 100 are complete at 3900 + 9 * 100 = 4800 ms.
    std::int64_t latencyMs;
    std::int64_t perByteMs;
    QByteArray reply;
    bool succeeds;
};

class ReplyTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ReplyTiming, WholeReplyMustArriveWithinFiveSeconds) {
    const TimingCase& c = GetParam();
    LinkFixture f;
    f.port->SetResponder([&](const QByteArray&) -> std::optional<ScriptedSerialPort::Reply> {
        return ScriptedSerialPort::Reply{c.reply, c.latencyMs, c.perByteMs};
    });
    const std::int64_t start = f.clock.MonotonicMs();
    const bool ok = f.link->SendCommand(u"R001");
    EXPECT_EQ(ok, c.succeeds);
    // Success and LinkError exclude each other: a late or unfinished reply must set the error.
    EXPECT_EQ(f.link->LinkError(), !c.succeeds);
    if (c.succeeds) {
        // The carriage return ends the reply and is not part of its text.
        EXPECT_EQ(f.link->ReplyText(), QString::fromLatin1(c.reply.chopped(1)));
    } else {
        // A broken-off reply is never taken for data.
        EXPECT_TRUE(f.link->ReplyText().isEmpty());
        const std::int64_t waited = f.clock.MonotonicMs() - start;
        // The end of the wait is checked as a band around 5 s and not as an exact value. The
        // replies finished at 4800 ms and at 5200 ms lie clearly on either side of it.
        EXPECT_GT(waited, 4900);
        EXPECT_LE(waited, 5010);
    }
}

// "HW3000 V2" + CR is 10 bytes.
INSTANTIATE_TEST_SUITE_P(
    Link, ReplyTiming,
    ::testing::Values(TimingCase{"AtOnce", 0, 0, "HW3000 V2\r", true},
                      TimingCase{"FinishedAt4800ms", 4800, 0, "HW3000 V2\r", true},
                      TimingCase{"TrickleFinishingAt4800ms", 3900, 100, "HW3000 V2\r", true},
                      TimingCase{"FinishedAt5200ms", 5200, 0, "HW3000 V2\r", false},
                      // A byte every 100 ms keeps the line busy for 6 s: the
                      // bytes arriving do not restart the time-out.
                      TimingCase{"OneByteEvery100ms", 100, 100, QByteArray(59, 'x') + '\r', false},
                      TimingCase{"NoCarriageReturn", 0, 0, "HW3000 V2", false}),
    [](const ::testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

TEST(CommandExchange, SilentInstrumentTimesOutOnceThenNothingIsSent) {
    LinkFixture f;
    const std::int64_t start = f.clock.MonotonicMs();
    EXPECT_FALSE(f.link->SendCommand(u"R001"));
    const std::int64_t afterFirst = f.clock.MonotonicMs();
    EXPECT_GT(afterFirst - start, 4900);
    // Remembered so that the refused exchanges below can be shown to write nothing. The first
    // command did go out before the wait began.
    const int writes = f.port->WriteCalls();
    // While LinkError is set every exchange returns at once, writing nothing.
    EXPECT_FALSE(f.link->SendCommand(u"R004"));
    EXPECT_FALSE(f.link->WriteRaw("W9521\r"));
    // The clock has not moved, so the second and third exchange did not wait for a time-out of
    // their own.
    EXPECT_EQ(f.clock.MonotonicMs(), afterFirst);
    EXPECT_EQ(f.port->WriteCalls(), writes);
    EXPECT_EQ(f.port->Written(), QByteArray("R001\r"));
    EXPECT_TRUE(f.link->ReplyText().isEmpty());
    // The next user operation clears it and talks again.
    f.port->SetTable({{"R004", "12-3456789"}});
    // The table alone would not help: without this call the next command would be refused like
    // those before.
    f.link->ClearLinkError();
    EXPECT_TRUE(f.link->SendCommand(u"R004"));
    EXPECT_EQ(f.link->ReplyText(), QStringLiteral("12-3456789"));
}

// During a time-out the status line says what is awaited and how long the
// wait may still last; the status before it comes back afterwards.
TEST(CommandExchange, StatusLineTellsWhatAnOverdueReplyIsAwaited) {
    LinkFixture f;
    // The translated text takes the awaited command as %1 and the remaining seconds as %2.
    f.translator.Set(QStringLiteral("FormGer"), QStringLiteral("@WARTEAUFANTWORT"),
                     QStringLiteral("waiting for %1, %2 s"));
    f.link->Display().Status = QStringLiteral("Messungen");
    QStringList shown;
    // Keeps only changes of the status, since the listener may be called many times with the same
    // text. The first call is recorded in any case, which is why the list begins with the old
    // status.
    f.link->SetChangeListener([&] {
        if (shown.isEmpty() || shown.last() != f.link->Display().Status)
            shown << f.link->Display().Status;
    });
    // Nothing is scripted for this command, so the wait runs its full length and the exchange
    // fails.
    EXPECT_FALSE(f.link->SendCommand(u"R30200004"));
    // Quiet for the first half second, then the seconds count down to the
    // end of the 5 s wait.
    EXPECT_EQ(
        shown,
        (QStringList{QStringLiteral("Messungen"), QStringLiteral("waiting for R30200004, 5 s"),
                     QStringLiteral("waiting for R30200004, 4 s"),
                     QStringLiteral("waiting for R30200004, 3 s"),
                     QStringLiteral("waiting for R30200004, 2 s"),
                     QStringLiteral("waiting for R30200004, 1 s"), QStringLiteral("Messungen")}));
}

TEST(CommandExchange, AReplyInTimeLeavesTheStatusAlone) {
    LinkFixture f;
    // The waiting text is available here too, so it would show up in the listener if the link used
    // it.
    f.translator.Set(QStringLiteral("FormGer"), QStringLiteral("@WARTEAUFANTWORT"),
                     QStringLiteral("waiting for %1, %2 s"));
    f.port->SetTable({{"R001", "HW8000"}});
    f.link->Display().Status = QStringLiteral("Gerätedaten");
    int changes = 0;
    f.link->SetChangeListener([&] {
        EXPECT_EQ(f.link->Display().Status, QStringLiteral("Gerätedaten"));
        ++changes;
    });
    EXPECT_TRUE(f.link->SendCommand(u"R001"));
    // Proves that the listener ran. Without any call the check inside it would have tested
    // nothing.
    EXPECT_GT(changes, 0);
}

TEST(CommandExchange, LinkErrorSetBeforeTheFirstCommandWritesNoByte) {
    LinkFixture f;
    f.port->SetTable({{"R001", "TB2000"}});
    f.link->SetLinkError();
    EXPECT_FALSE(f.link->SendCommand(u"R001"));
    EXPECT_EQ(f.port->WriteCalls(), 0);
    // The error is looked at before the port, so the port is not opened either.
    EXPECT_TRUE(f.port->OpenAttempts().isEmpty());
}

// --- framing ---------------------------------------------------------------------

TEST(CommandExchange, CommandGoesOutOneBytePerWriteEndedByCarriageReturn) {
    LinkFixture f;
    f.port->SetTable({{"R3031 0012", "reply"}});
    EXPECT_TRUE(f.link->SendCommand(u"R3031 0012"));
    EXPECT_EQ(f.port->Written(), QByteArray("R3031 0012\r"));
    // Ten characters and the carriage return make eleven writes of one byte each.
    EXPECT_EQ(f.port->WriteCalls(), 11);
}

TEST(CommandExchange, CarriageReturnInsideACommandCannotSplitIt) {
    LinkFixture f;
    f.port->SetTable({{"W3032  0\\Kellerraum W306", "OK"}});
    // A carriage return ends a command on the line, so one inside a text would start a second
    // command. It is sent as a space, and the instrument sees a single command.
    EXPECT_TRUE(f.link->SendCommand(u"W3032  0\\Kellerraum\rW306"));
    EXPECT_EQ(f.port->Commands(), QList<QByteArray>{"W3032  0\\Kellerraum W306"});
}

TEST(CommandExchange, EmptyCommandSendsLoneCarriageReturnAndAwaitsReply) {
    LinkFixture f;
    f.port->SetTable({{"", "OK"}});
    // An empty command is still a complete exchange, with one carriage return out and a reply
    // awaited.
    EXPECT_TRUE(f.link->SendCommand(u""));
    EXPECT_EQ(f.port->Written(), QByteArray("\r"));
    EXPECT_EQ(f.link->ReplyText(), QStringLiteral("OK"));
}

// A reply ends at the carriage return, so the line feed of "OK\r\n" is still waiting when the next
// command is sent. Sending does not clear the input, and only DrainInput between the two commands
// removes the byte.
TEST(CommandExchange, LineFeedAfterCarriageReturnStartsTheNextReplyUnlessDrained) {
    for (const bool drain : {false, true}) {
        SCOPED_TRACE(drain ? "drained" : "not drained");
        LinkFixture f;
        f.port->SetResponder(
            [](const QByteArray& command) -> std::optional<ScriptedSerialPort::Reply> {
                if (command == "W3071")
                    return ScriptedSerialPort::Reply{"OK\r\n", 0, 0};
                return ScriptedSerialPort::Line("00012");
            });
        ASSERT_TRUE(f.link->SendCommand(u"W3071"));
        EXPECT_EQ(f.link->ReplyText(), QStringLiteral("OK"));
        if (drain)
            f.link->DrainInput();
        ASSERT_TRUE(f.link->SendCommand(u"R301"));
        // Without draining, the left-over line feed becomes the first character of the next reply.
        EXPECT_EQ(f.link->ReplyText(), drain ? QStringLiteral("00012") : QStringLiteral("\n00012"));
    }
}

TEST(CommandExchange, BytesAfterTheCarriageReturnStayForTheNextReply) {
    LinkFixture f;
    f.port->SetResponder([](const QByteArray& command) -> std::optional<ScriptedSerialPort::Reply> {
        // Both bytes behind "A" arrive at once with it. The carriage return ends the first reply
        // and "B" stays in the input.
        if (command == "R001")
            return ScriptedSerialPort::Reply{"A\rB", 0, 0};
        if (command == "R002")
            return ScriptedSerialPort::Line("C");
        return std::nullopt;
    });
    ASSERT_TRUE(f.link->SendCommand(u"R001"));
    EXPECT_EQ(f.link->ReplyText(), QStringLiteral("A"));
    ASSERT_TRUE(f.link->SendCommand(u"R002"));
    // The "B" left over from the first reply is joined with the "C" of the second.
    EXPECT_EQ(f.link->ReplyText(), QStringLiteral("BC"));
}

TEST(CommandExchange, ReplyBytesAreWindows1252) {
    LinkFixture f;
    // 0xFC is ü in Latin-1 as well, but 0x80 is the euro sign only in Windows-1252, so that byte
    // tells the two encodings apart.
    f.port->SetTable({{"R306", "001M\xfcller \x80"}});
    ASSERT_TRUE(f.link->SendCommand(u"R306"));
    EXPECT_EQ(f.link->ReplyText(), QStringLiteral("001Müller €"));
    // The raw bytes remain available beside the decoded text.
    EXPECT_EQ(f.link->ReplyBytes(), QByteArray("001M\xfcller \x80"));
}

TEST(CommandExchange, DrainDiscardsUntilATickFindsTheLineEmpty) {
    LinkFixture f;
    f.port->SetTable({{"R002", "V1.23"}});
    // The port is opened beforehand so that the injected bytes meet an open line.
    f.link->OpenInstrumentPort();
    // Garbage trickling in before the next tick is all swallowed, the reply
    // after it is read clean.
    for (int i = 0; i < 4; ++i)
        f.port->Inject("junk", i * 20);
    // The bytes come at 0, 20, 40 and 60 ms, with gaps in which the line is empty. Draining must
    // not stop at such a gap but only when a tick, every 100 ms, finds nothing waiting.
    f.link->DrainInput();
    EXPECT_EQ(f.port->BytesWaiting(), 0);
    ASSERT_TRUE(f.link->SendCommand(u"R002"));
    EXPECT_EQ(f.link->ReplyText(), QStringLiteral("V1.23"));
}

TEST(CommandExchange, WriteFailureIsALinkError) {
    LinkFixture f;
    // Opening comes first, so the failure below can only come from writing.
    f.link->OpenInstrumentPort();
    f.port->SetWritesFail(true);
    EXPECT_FALSE(f.link->SendCommand(u"R001"));
    EXPECT_TRUE(f.link->LinkError());
}

// --- port state and idle closing ------------------------------------------------------

TEST(LinkPort, NoInstrumentFoundLeavesPortClosedSilentlyAndExchangeFails) {
    // With an empty candidate list, opening fails without an error or a message. The difference
    // matters to callers: only the attempt to exchange a command turns it into a link error.
    LinkFixture f(std::vector<PortCandidate>{});
    EXPECT_FALSE(f.link->OpenInstrumentPort());
    EXPECT_FALSE(f.link->LinkError());
    EXPECT_TRUE(f.Errors().isEmpty());
    EXPECT_FALSE(f.link->SendCommand(u"R001"));
    EXPECT_TRUE(f.link->LinkError());
    // With no instrument the state holds family 0 and a dash as model name.
    EXPECT_EQ(f.link->State().Family, 0);
    EXPECT_EQ(f.link->State().ModelName, QStringLiteral("-"));
}

TEST(LinkPort, UnopenableFirstCandidateIsSkipped) {
    // A candidate is a device path, the family of the instrument and the baud rate. After opening,
    // the link must carry the values of the candidate that worked, here family 1 at 115200.
    LinkFixture f(
        {{QStringLiteral("/dev/ttyUSB0"), 2, 9600}, {QStringLiteral("/dev/ttyUSB1"), 1, 115200}});
    f.port->RefuseOpen(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(f.link->OpenInstrumentPort());
    EXPECT_EQ(f.link->PortPath(), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(f.link->State().Family, 1);
    EXPECT_EQ(f.link->State().ModelName, QStringLiteral("TD6"));
    EXPECT_EQ(f.link->BaudRate(), 115200);
    // A candidate that cannot be opened is not an error as long as a later one can.
    EXPECT_FALSE(f.link->LinkError());
    EXPECT_TRUE(f.Errors().isEmpty());
}

TEST(LinkPort, NoCandidateOpensReportsNotFound) {
    LinkFixture f(
        {{QStringLiteral("/dev/ttyUSB0"), 2, 9600}, {QStringLiteral("/dev/ttyUSB1"), 1, 115200}});
    f.port->RefuseOpen(QStringLiteral("/dev/ttyUSB0"));
    f.port->RefuseOpen(QStringLiteral("/dev/ttyUSB1"));
    // Unlike an empty list, candidates that all refuse to open set the link error and are reported
    // to the user.
    EXPECT_FALSE(f.link->OpenInstrumentPort());
    EXPECT_TRUE(f.link->LinkError());
    EXPECT_EQ(f.Errors(), QStringList{QStringLiteral("@RQ110NICHTGEFUNDEN")});
}

// Opening succeeds here and setting up the line fails. That ends the search, so the second
// candidate is not tried, and the message differs from the one for an instrument that was not
// found.
TEST(LinkPort, RefusedLineSettingsReleaseTheHandleAndStopTheSearch) {
    LinkFixture f(
        {{QStringLiteral("/dev/ttyUSB0"), 2, 9600}, {QStringLiteral("/dev/ttyUSB1"), 1, 115200}});
    f.port->SetConfigureFails(true);
    EXPECT_FALSE(f.link->OpenInstrumentPort());
    EXPECT_TRUE(f.link->LinkError());
    // The handle has to be given back on this path, otherwise the device would stay occupied after
    // the failure.
    EXPECT_FALSE(f.port->HandleHeld());
    EXPECT_EQ(f.port->OpenAttempts(), QStringList{QStringLiteral("/dev/ttyUSB0")});
    EXPECT_EQ(f.Errors(), QStringList{QStringLiteral("@INITERROR")});
}

TEST(LinkPort, RefusedModemLinesDoNotStopTheLink) {
    LinkFixture f;
    f.port->SetModemLinesFail(true);
    f.port->SetTable({{"R001", "TB2000"}});
    // The modem lines are optional: a port that refuses them still opens and exchanges commands.
    EXPECT_TRUE(f.link->OpenInstrumentPort());
    EXPECT_TRUE(f.link->SendCommand(u"R001"));
    EXPECT_FALSE(f.link->LinkError());
}

// The dialog's timer running for `ms` milliseconds, serviced every 10 ms.
void RunTimer(LinkFixture& f, int ms) {
    // Time moves before each call of Service, in steps well below the 100 ms of a tick, so no tick
    // is lost to a late call. For ms = 300 this makes 30 calls.
    for (int t = 0; t < ms; t += 10) {
        f.clock.Advance(10);
        f.link->Service();
    }
}

TEST(LinkPort, IdlePortClosesFiveSecondsAfterTheLastExchangeAndReopensWithUsbFamily) {
    LinkFixture f;
    f.port->SetTable({{"R001", "HW8000"}});
    // Every operation opens the port first, then talks.
    ASSERT_TRUE(f.link->OpenInstrumentPort());
    ASSERT_TRUE(f.link->SendCommand(u"R001"));
    f.link->State().Family = 5;  // as an identification refines it
    // 4800 ms after the exchange the port must still be open. The further 300 ms bring the total
    // to 5100 ms, past the 5 s limit.
    RunTimer(f, 4800);
    EXPECT_TRUE(f.link->PortOpen());
    RunTimer(f, 300);
    EXPECT_FALSE(f.link->PortOpen());
    // The command opens the closed port again by itself, without a call of OpenInstrumentPort.
    ASSERT_TRUE(f.link->SendCommand(u"R001"));
    // The refined value 5 is gone: reopening sets the family again from the port candidate.
    EXPECT_EQ(f.link->State().Family, 3);
    EXPECT_EQ(f.port->OpenAttempts().size(), 2);
}

TEST(LinkPort, APortOpenedWithoutAnExchangeClosesAfterTenSeconds) {
    LinkFixture f;
    ASSERT_TRUE(f.link->OpenInstrumentPort());
    // Without an exchange the limit is 10 s, or 100 ticks of 100 ms. The port is therefore open at
    // 9800 ms and closed at 10100 ms.
    RunTimer(f, 9800);
    EXPECT_TRUE(f.link->PortOpen());
    RunTimer(f, 300);
    EXPECT_FALSE(f.link->PortOpen());
}

TEST(LinkPort, IdleClosingOffKeepsThePortOpen) {
    LinkFixture f;
    f.link->SetAutoClose(false);
    ASSERT_TRUE(f.link->OpenInstrumentPort());
    // 20 s is twice the longest idle time, so the port would have closed within the loop if idle
    // closing were on.
    for (int ms = 0; ms < 20000; ms += 50) {
        f.clock.Advance(50);
        f.link->Service();
    }
    EXPECT_TRUE(f.link->PortOpen());
}

TEST(LinkPort, PausedTicksNeitherCloseThePortNorCountDownAReply) {
    LinkFixture f;
    ASSERT_TRUE(f.link->OpenInstrumentPort());
    {
        // The pause lasts as long as this object. The block ends it before the checks below.
        InstrumentLink::TickPause pause(*f.link);
        for (int ms = 0; ms < 60000; ms += 100) {
            f.clock.Advance(100);
            f.link->Service();
        }
    }
    EXPECT_TRUE(f.link->PortOpen());
    // The 100 ticks of 100 ms an open port waits for its first exchange.
    EXPECT_EQ(f.link->IdleCountdown(), 100);
}

TEST(LinkPort, LateTimerFiresOnceWithoutCatchingUp) {
    LinkFixture f;
    ASSERT_TRUE(f.link->OpenInstrumentPort());
    // This is the length of 30 ticks, but a late call counts as one only, so a blocked program
    // does not find its port closed at once. The second call comes without further time and counts
    // nothing: 100 becomes 99.
    f.clock.Advance(3000);
    f.link->Service();
    f.link->Service();
    EXPECT_EQ(f.link->IdleCountdown(), 99);
}

TEST(LinkOperation, SecondOperationDoesNotStartWhileOneRuns) {
    LinkFixture f;
    // An operation lasts as long as its object. Callers have to ask Started, because a second one
    // is constructed without an error but does not run.
    InstrumentLink::Operation first(*f.link);
    ASSERT_TRUE(first.Started());
    EXPECT_TRUE(f.link->OperationRunning());
    {
        InstrumentLink::Operation second(*f.link);
        EXPECT_FALSE(second.Started());
    }
    // The end of the refused object must not end the first operation, which is still running.
    EXPECT_TRUE(f.link->OperationRunning());
}

// Events are pumped while a reply is awaited, so a handler may try to send a command in the middle
// of an exchange. The nested attempt must be refused without writing a byte and without disturbing
// the outer reply.
TEST(LinkOperation, ExchangeStartedFromAPumpedEventDoesNotInterleave) {
    LinkFixture f;
    f.port->SetResponder([](const QByteArray& command) -> std::optional<ScriptedSerialPort::Reply> {
        return ScriptedSerialPort::Reply{command + "-reply\r", 300, 0};
    });
    // A pump that, as a click handled inside the wait would, tries to talk.
    struct ReentrantPump final : Pump {
        FakeClock& clock;
        InstrumentLink* link = nullptr;
        // Starts as true, so the check for false also proves that the pump was called with a link.
        bool nestedResult = true;
        explicit ReentrantPump(FakeClock& c) : clock(c) {}
        void PumpEvents() override {
            // The wait ends only because the clock moves here: a reply due after 300 ms takes
            // about 30 calls.
            clock.Advance(10);
            if (link)
                nestedResult = link->SendCommand(u"R002");
        }
    } pump(f.clock);
    auto scripted = std::make_unique<ScriptedSerialPort>(f.clock);
    // Kept because ownership moves to the link below. The pointer is valid for as long as that
    // link lives.
    ScriptedSerialPort* port = scripted.get();
    port->SetResponder([](const QByteArray& command) -> std::optional<ScriptedSerialPort::Reply> {
        return ScriptedSerialPort::Reply{command + "-reply\r", 300, 0};
    });
    InstrumentLink link(f.services, std::move(scripted),
                        std::make_unique<ListPortFinder>(std::vector<PortCandidate>{
                            {QStringLiteral("/dev/ttyUSB0"), 3, 115200}}),
                        pump);
    // The pump is needed to construct the link, so it can learn about the link only afterwards.
    // Until then it just moves the clock.
    pump.link = &link;
    ASSERT_TRUE(link.SendCommand(u"R001"));
    pump.link = nullptr;
    EXPECT_FALSE(pump.nestedResult);
    // Only the outer command reached the line, so nothing was mixed into it.
    EXPECT_EQ(port->Written(), QByteArray("R001\r"));
    EXPECT_EQ(link.ReplyText(), QStringLiteral("R001-reply"));
}

}  // namespace
}  // namespace quarin::test
