#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quarin {
class BridgePins;
class InstrumentLink;
}  // namespace quarin

namespace quarin::devcfg {

struct LogoTransfer {
    bool done = false;     // every frame was taken
    bool aborted = false;  // the user stopped it
    int frames = 0;        // frames the instrument took (the repeated last one not counted)
};

// Puts the instrument into its loader mode through the bridge's pins, sends
// `buffer` (whole 512-byte blocks) frame by frame from block 512, repeats the
// last frame, and leaves the loader mode. Without usable pins nothing is sent
// and the user is told why. A frame that gets no answer within a second, or
// a refusal, ends the transfer. `abortRequested` is asked after each frame.
LogoTransfer TransferLogo(InstrumentLink& link, BridgePins* pins, const QString& noPinsReason,
                          const QByteArray& buffer,
                          const std::function<bool()>& abortRequested = {});

}  // namespace quarin::devcfg
