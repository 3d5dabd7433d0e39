#pragma once

#include <QByteArray>
#include <deque>
#include <utility>

#include "instrument_memory.h"
#include "pty_line.h"
#include "responder.h"
#include "sim_options.h"
#include "transcript.h"

namespace quarin::sim {

// Monotonic nanoseconds.
qint64 MonotonicNs();

// The wire between the program and the instrument. Bytes in both directions
// take 10 bit times each at the line speed the client set (start bit, eight
// data bits, stop bit): a command is complete when its CR would have arrived
// on a real line, and each reply byte leaves when the previous one has gone.
// The faults of the options are applied here. The pseudo-terminal's own
// delay (`handoverNs`, each way) is taken off the pacing: a command's bytes
// count as arrived that much before they are read, and reply bytes are
// written that much before they are due, so the client sees the line's
// timing rather than the line's plus the kernel's.
//
// A pseudo-terminal carries no speed with its bytes: the speed the client
// set can only be read when the simulator looks, and a simulator that is
// held up looks late. Bytes written just before the client changed its speed
// (the command that tells the instrument to change, then the program's own
// change) are then read after it. So a command is heard at the speed now set
// or, when the instrument cannot hear that, at the speed that held until a
// change seen only a moment ago.
class LineLoop {
public:
    LineLoop(PtyLine& line, Responder& responder, InstrumentMemory& memory, Transcript& transcript,
             const SimOptions& options, int signalFd, qint64 handoverNs = 0);

    // Serves until a termination signal (0) or a closed-line fault (0);
    // 1 when the line failed.
    int Run();

private:
    void TakeBytes(const QByteArray& bytes, qint64 readNs);
    void LookAtSpeed(qint64 nowNs);
    bool Hears(int baud) const;
    int SpeedHeard() const;
    void OnCommand(const QByteArray& command, qint64 arrivalNs);
    void OnFrame(const QByteArray& frame, qint64 arrivalNs);
    void Schedule(const QByteArray& bytes, qint64 startNs, int baud);
    bool WriteDue(qint64 nowNs);
    bool LineDrained(qint64 nowNs);
    double Seconds(qint64 ns) const { return static_cast<double>(ns - startNs_) / 1e9; }

    PtyLine& line_;
    Responder& responder_;
    InstrumentMemory& memory_;
    Transcript& transcript_;
    const SimOptions& options_;
    int signalFd_;
    qint64 handoverNs_;

    qint64 startNs_;
    qint64 inWireEnd_ = 0;
    qint64 outWireEnd_ = 0;
    std::deque<std::pair<qint64, char>> outgoing_;
    bool writeBlocked_ = false;
    QByteArray pendingLine_;
    bool inFrame_ = false;
    QByteArray frame_;
    int heard_ = 0;
    bool garbageSent_ = false;
    int instrumentBaud_;
    bool raisedSpeedUsed_ = false;
    // The line speed at the last look, the one before the last change seen,
    // and when that change was seen.
    int lineSpeed_;
    int speedBefore_;
    qint64 speedChangeSeenNs_ = 0;
    qint64 closeAtNs_ = -1;
    qint64 lastWriteNs_ = 0;
};

}  // namespace quarin::sim
