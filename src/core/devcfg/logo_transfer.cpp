/*
 * Writes a buffer into the instrument's flash through its loader, which is reached over the pins
 * of the bridge chip. TransferLogo checks link and bridge, opens the port at the loader's speed,
 * resets the instrument into the loader and sends frame after frame, each waiting for its one-byte
 * answer. Once EnterLoader has run, each way out pulses the reset pin again. All waiting goes
 * through WaitStep, so the program stays alive meanwhile.
 */
#include "devcfg/logo_transfer.h"

#include "devcfg/logo_image.h"
#include "devcfg/transfer_steps.h"
#include "link/bridge_pins.h"
#include "link/instrument_link.h"
#include "link/link_operation.h"
#include "link/serial_port.h"

namespace quarin::devcfg {
namespace {

constexpr int kLoaderBaudRate = 115200;
constexpr char kAck = 0x06;
// Pins 0 and 1 select the loader, pin 2 resets the instrument.
constexpr std::uint16_t kSelectPins = 3;
// Masks, not pin numbers: pin 2 is 1 << 2 = 4, pins 0 and 1 together are 1 + 2 = 3.
constexpr std::uint16_t kResetPin = 4;

QString Text(const InstrumentLink& link, QStringView key) {
    return link.GetServices().Text(u"FormEditLogo", key);
}

// Waits `ms` on the link's clock, keeping the program alive.
void Wait(InstrumentLink& link, int ms) {
    const Clock& clock = link.GetServices().clock;
    const std::int64_t until = clock.MonotonicMs() + ms;
    while (clock.MonotonicMs() < until)
        link.WaitStep();
}

void Discard(InstrumentLink& link, int ms) {
    const Clock& clock = link.GetServices().clock;
    const std::int64_t until = clock.MonotonicMs() + ms;
    while (clock.MonotonicMs() < until) {
        link.Port().ReadAvailable(4096);
        link.WaitStep();
    }
    // Catches bytes that came in during the last wait step, after the loop's final read.
    link.Port().ReadAvailable(4096);
}

// The one byte that answers a frame; nothing after a second.
std::optional<char> FrameAnswer(InstrumentLink& link) {
    const Clock& clock = link.GetServices().clock;
    const std::int64_t until = clock.MonotonicMs() + 10 * InstrumentLink::kTickMs;
    while (true) {
        // Read before the clock is tested, so an answer that arrives in the last wait step still
        // counts.
        const QByteArray byte = link.Port().ReadAvailable(1);
        if (!byte.isEmpty())
            return byte.front();
        if (clock.MonotonicMs() >= until)
            return std::nullopt;
        link.WaitStep();
    }
}

void PulseReset(InstrumentLink& link, BridgePins& pins) {
    // The first argument picks the pins, the second their level, so the select pins keep their
    // state during the pulse.
    pins.WriteLatch(kResetPin, kResetPin);
    Wait(link, 50);
    pins.WriteLatch(kResetPin, 0);
}

// The select pins have to be high across the reset for the instrument to come up in its loader,
// and go low 100 ms later. Each write stands before `&& ok`, so an earlier failure does not skip a
// later write, above all the one that releases the pins.
bool EnterLoader(InstrumentLink& link, BridgePins& pins) {
    bool ok = pins.WriteLatch(kSelectPins, kSelectPins);
    ok = pins.WriteLatch(kSelectPins, kSelectPins) && ok;
    PulseReset(link, pins);
    Wait(link, 100);
    ok = pins.WriteLatch(kSelectPins, 0) && ok;
    return ok;
}

// Automatic closing is off while the pins drive the line and back on after.
class AutoCloseOff {
public:
    explicit AutoCloseOff(InstrumentLink& link) : link_(link) { link_.SetAutoClose(false); }
    ~AutoCloseOff() { link_.SetAutoClose(true); }
    AutoCloseOff(const AutoCloseOff&) = delete;
    AutoCloseOff& operator=(const AutoCloseOff&) = delete;

private:
    InstrumentLink& link_;
};

}  // namespace

LogoTransfer TransferLogo(InstrumentLink& link, BridgePins* pins, const QString& noPinsReason,
                          const QByteArray& buffer, const std::function<bool()>& abortRequested) {
    LogoTransfer transfer;
    LinkOperation operation(link);
    if (!operation.Usable())
        return transfer;
    if (pins == nullptr) {
        operation.Fail(Text(link, u"@KEINEBRUECKE").arg(noPinsReason));
        return transfer;
    }
    if (pins->PartNumber() != kLoaderBridgePart) {
        operation.Fail(Text(link, u"@FALSCHERBAUSTEIN"));
        return transfer;
    }
    // Declared after `operation` and therefore destroyed before it: automatic closing is on again
    // when the operation ends, on the early returns too.
    AutoCloseOff autoClose(link);
    if (!OpenInstrumentPort(operation))
        return transfer;
    if (link.BaudRate() != kLoaderBaudRate && !link.SetBaudRate(kLoaderBaudRate))
        return transfer;
    link.ClearLinkError();

    if (!EnterLoader(link, *pins)) {
        PulseReset(link, *pins);
        operation.Fail(Text(link, u"@KEINEBRUECKE").arg(QString()));
        return transfer;
    }
    Wait(link, 1000);
    // FrameAnswer takes the first byte it finds as the answer, so anything the loader sends while
    // starting must be gone before the first frame.
    Discard(link, 5 * InstrumentLink::kTickMs);

    // Only whole blocks are sent, so the buffer must be padded to a multiple of 512; a full logo
    // makes 257 frames.
    const int frames = static_cast<int>(buffer.size() / kLogoBlockBytes);
    InstrumentDisplay& display = link.Display();
    display.ProgressVisible = true;
    display.ProgressMaximum = frames;
    display.ProgressValue = 0;
    link.NotifyChanged();

    // Kept outside the loop because the closing step sends this frame a second time.
    QByteArray last;
    bool failed = false;
    for (int i = 0; i < frames; ++i) {
        last = LogoFrame(kLogoFirstBlock + i, buffer.mid(i * kLogoBlockBytes, kLogoBlockBytes));
        const std::optional<char> answer =
            link.WriteRaw(last) ? FrameAnswer(link) : std::optional<char>();
        // A frame that could not be written and one left unanswered for a second both end here as
        // a link error.
        if (!answer) {
            link.SetLinkError();
            failed = true;
            break;
        }
        // A refused frame is not in the flash: the logo would be broken.
        if (*answer != kAck) {
            operation.Fail(Text(link, u"@LOGOABGELEHNT").arg(kLogoFirstBlock + i));
            failed = true;
            break;
        }
        ++transfer.frames;
        ++display.ProgressValue;
        link.NotifyChanged();
        // Asked only after a frame was accepted, so an abort leaves no answer outstanding.
        // `failed` stays false, and the closing frame below is still sent.
        if (abortRequested && abortRequested()) {
            transfer.aborted = true;
            break;
        }
    }
    // Skipped after a failure and for a buffer shorter than one block. The answer to the repeated
    // frame is awaited but does not change the result; `done` depends only on whether the user
    // aborted.
    if (!failed && !last.isEmpty()) {
        // The loader takes the last frame as the end of the transfer.
        Discard(link, 5 * InstrumentLink::kTickMs);
        if (link.WriteRaw(last))
            FrameAnswer(link);
        transfer.done = !transfer.aborted;
    }
    PulseReset(link, *pins);
    return transfer;
}

}  // namespace quarin::devcfg
