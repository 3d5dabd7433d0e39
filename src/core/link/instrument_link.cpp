#include "link/instrument_link.h"

#include <algorithm>

#include "base/cp1252.h"
#include "link/instrument_family.h"

namespace quarin {
namespace {

const QString kWindow = QStringLiteral("FormGer");

}  // namespace

InstrumentLink::InstrumentLink(const Services& services, std::unique_ptr<SerialPort> port,
                               std::unique_ptr<PortFinder> finder, Pump& pump)
    : services_(services),
      port_(std::move(port)),
      finder_(std::move(finder)),
      pump_(pump),
      nextTickAt_(services.clock.MonotonicMs() + kTickMs) {}

InstrumentLink::~InstrumentLink() {
    ClosePort();
}

// --- port -------------------------------------------------------------------

bool InstrumentLink::OpenInstrumentPort() {
    idleCountdown_ = kIdleTicksAfterOpen;
    if (port_->IsOpen())
        return true;
    state_.Family = 0;
    state_.ModelName = FamilyModelName(0);
    input_.clear();

    const std::vector<PortCandidate> candidates = finder_->Candidates();
    bool lastAttemptFailed = false;
    for (const PortCandidate& candidate : candidates) {
        if (!port_->Open(candidate.devicePath)) {
            lastAttemptFailed = true;
            continue;
        }
        if (!port_->Configure(candidate.baudRate)) {
            // The handle is of no use without its line settings; keeping it
            // would also keep the device locked against the next attempt.
            port_->Close();
            ShowInitError();
            linkError_ = true;
            NotifyChanged();
            return false;
        }
        lastAttemptFailed = false;
        // What the line held before this open is nobody's reply.
        port_->Purge();
        state_.Family = candidate.family;
        state_.ModelName = FamilyModelName(candidate.family);
        break;
    }
    if (lastAttemptFailed) {
        ShowLinkMessage(u"@RQ110NICHTGEFUNDEN");
        linkError_ = true;
    }
    if (port_->IsOpen()) {
        // A pseudo-terminal or a bridge without modem lines refuses these;
        // the instruments do not need them to answer.
        port_->SetDtr(true);
        port_->SetRts(true);
    }
    NotifyChanged();
    return port_->IsOpen();
}

void InstrumentLink::ClosePort() {
    port_->Close();
    input_.clear();
}

bool InstrumentLink::PortOpen() const {
    return port_->IsOpen();
}

QString InstrumentLink::PortPath() const {
    return port_->IsOpen() ? port_->DevicePath() : QString();
}

bool InstrumentLink::SetBaudRate(int baudRate) {
    if (port_->IsOpen() && port_->Configure(baudRate))
        return true;
    ShowInitError();
    linkError_ = true;
    return false;
}

int InstrumentLink::BaudRate() const {
    return port_->BaudRate();
}

void InstrumentLink::RestoreFamilyBaudRate() {
    if (port_->IsOpen())
        port_->Configure(FamilyBaudRate(state_.Family));
}

void InstrumentLink::ShowInitError() {
    ShowLinkMessage(u"@INITERROR");
}

void InstrumentLink::ShowLinkMessage(QStringView key) {
    services_.prompter.ShowError(services_.Text(kWindow, key));
    failureShown_ = true;
}

void InstrumentLink::ReportFailure(QStringView key) {
    if (!failureShown_)
        ShowLinkMessage(key);
}

void InstrumentLink::ReportFailureText(const QString& text) {
    if (failureShown_)
        return;
    services_.prompter.ShowError(text);
    failureShown_ = true;
}

bool InstrumentLink::ShowReplyWait(const QString& command) {
    // Half a second without the reply is worth saying; before that the
    // status would only flicker.
    constexpr int kQuietTicks = 5;
    if (replyCountdown_ > kReplyTicks - kQuietTicks || replyCountdown_ <= 0)
        return replyCountdown_ <= 0;
    const int seconds = (replyCountdown_ * kTickMs + 999) / 1000;
    const QString text = services_.Text(kWindow, u"@WARTEAUFANTWORT")
                             .arg(command.isEmpty() ? QStringLiteral("CR") : command)
                             .arg(seconds);
    if (display_.Status != text) {
        display_.Status = text;
        NotifyChanged();
    }
    return true;
}

// --- input --------------------------------------------------------------------

void InstrumentLink::FillInput() {
    const int n = port_->BytesWaiting();
    if (n > 0)
        input_.append(port_->ReadAvailable(n));
}

int InstrumentLink::InputWaiting() {
    FillInput();
    return static_cast<int>(input_.size());
}

// --- exchange -----------------------------------------------------------------

bool InstrumentLink::PortUsable() {
    if (!port_->IsOpen())
        OpenInstrumentPort();
    if (!port_->IsOpen()) {
        linkError_ = true;
        return false;
    }
    return true;
}

bool InstrumentLink::SendCommand(QStringView command) {
    // A wait pumps events; an exchange started from one of them would mix its
    // bytes and its reply with the one waiting.
    if (waiting_)
        return false;
    Service();
    idleCountdown_ = kIdleTicksAfterExchange;
    replyText_.clear();
    replyBytes_.clear();
    brokenOffReply_.clear();
    if (linkError_)
        return false;
    if (!PortUsable())
        return false;

    // One byte per write, as the instruments' firmware reads its line. A CR
    // inside the text (a customer name pasted with its line end) would end
    // the command early and turn the rest into a second command; it goes out
    // as a blank, which keeps a fixed-column record in shape.
    QByteArray line = EncodeCp1252(command);
    line.replace(kCarriageReturn, ' ');
    line.append(kCarriageReturn);
    for (const char byte : line) {
        if (!port_->Write(QByteArrayView(&byte, 1))) {
            linkError_ = true;
            NotifyChanged();
            return false;
        }
    }

    waiting_ = true;
    NotifyChanged();
    replyCountdown_ = kReplyTicks;
    const QString statusBefore = display_.Status;
    const QString shownCommand = command.toString();
    bool waitShown = false;
    QByteArray reply;
    bool complete = false;
    while (true) {
        FillInput();
        const qsizetype cr = input_.indexOf(kCarriageReturn);
        if (cr >= 0) {
            reply.append(input_.constData(), cr);
            input_.remove(0, cr + 1);
            complete = true;
            break;
        }
        reply.append(input_);
        input_.clear();
        // The time-out covers the whole reply: bytes that trickle in do not
        // restart it.
        if (replyCountdown_ <= 0)
            break;
        WaitStep();
        waitShown = ShowReplyWait(shownCommand) || waitShown;
    }
    waiting_ = false;
    if (waitShown)
        display_.Status = statusBefore;
    if (complete) {
        replyBytes_ = reply;
        replyText_ = DecodeCp1252(reply);
    } else {
        brokenOffReply_ = reply;
        linkError_ = true;
    }
    NotifyChanged();
    return complete;
}

void InstrumentLink::DrainInput() {
    OpenInstrumentPort();
    if (waiting_)
        return;
    waiting_ = true;
    replyCountdown_ = 1;
    while (true) {
        if (InputWaiting() > 0) {
            // The line is emptied as it fills, until a tick finds it empty.
            input_.clear();
            continue;
        }
        if (replyCountdown_ <= 0)
            break;
        WaitStep();
    }
    waiting_ = false;
}

bool InstrumentLink::WriteRaw(QByteArrayView bytes) {
    if (linkError_ || !port_->IsOpen())
        return false;
    idleCountdown_ = kIdleTicksAfterExchange;
    if (port_->Write(bytes))
        return true;
    linkError_ = true;
    return false;
}

// --- time -----------------------------------------------------------------------

void InstrumentLink::Service() {
    if (pauseDepth_ > 0)
        return;
    const std::int64_t now = services_.clock.MonotonicMs();
    if (now < nextTickAt_)
        return;
    nextTickAt_ += kTickMs;
    // A timer that was held up fires once, then keeps its pace from now.
    if (nextTickAt_ <= now)
        nextTickAt_ = now + kTickMs;
    Tick();
}

void InstrumentLink::WaitStep() {
    pump_.PumpEvents();
    const std::int64_t untilTick = nextTickAt_ - services_.clock.MonotonicMs();
    constexpr std::int64_t kSliceMs = 5;
    port_->WaitReadable(static_cast<int>(std::clamp<std::int64_t>(untilTick, 0, kSliceMs)));
    Service();
}

void InstrumentLink::Tick() {
    bool changed = false;
    if (clockLabelCountdown_ > 0 && --clockLabelCountdown_ == 0) {
        display_.Clock = QStringLiteral("-");
        changed = true;
    }
    if (replyCountdown_ > 0)
        --replyCountdown_;
    if (!port_->IsOpen())
        idleCountdown_ = 0;
    if (autoClose_ && idleCountdown_ > 0 && --idleCountdown_ == 0) {
        ClosePort();
        changed = true;
    }
    if (changed)
        NotifyChanged();
}

InstrumentLink::TickPause::TickPause(InstrumentLink& link) : link_(link) {
    ++link_.pauseDepth_;
}

InstrumentLink::TickPause::~TickPause() {
    if (--link_.pauseDepth_ == 0)
        link_.nextTickAt_ = link_.services_.clock.MonotonicMs() + kTickMs;
}

// --- operations -------------------------------------------------------------------

InstrumentLink::Operation::Operation(InstrumentLink& link)
    : link_(link), started_(link.operationDepth_ == 0) {
    if (started_) {
        ++link_.operationDepth_;
        link_.NotifyChanged();
    }
}

InstrumentLink::Operation::~Operation() {
    if (started_) {
        --link_.operationDepth_;
        link_.NotifyChanged();
    }
}

// --- state ------------------------------------------------------------------------

void InstrumentLink::ResetDisplay() {
    display_ = InstrumentDisplay();
    state_.ExtendedFormat = false;
    state_.MeasurementCount = 0;
    state_.CustomerCount = 0;
    state_.InspectorCount = 0;
    state_.FuelCount = 0;
    clockLabelCountdown_ = 0;
    NotifyChanged();
}

void InstrumentLink::NotifyChanged() {
    if (listener_)
        listener_();
}

}  // namespace quarin
