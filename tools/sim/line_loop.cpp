#include "line_loop.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace quarin::sim {
namespace {

constexpr int kFrameSize = 4 + 512 + 1;
constexpr char kFrameStart = 0x02;
// A line this long is no command of any instrument; the instrument's input
// buffer would have overrun long before.
constexpr int kLongestLine = 1024;
// How long before its time the last byte of a reply stops sleeping.
constexpr qint64 kSpinNs = 200'000;
// How long after a speed change was seen a command may still have been sent
// at the speed before it. The client writes and then changes the speed, but
// on a loaded machine the kernel hands its bytes over to us late; a quarter
// second covers that with room. A wrong speed is still caught whenever the
// client has kept it for longer.
constexpr qint64 kSpeedChangeSlackNs = 250'000'000;
// How often an idle line's speed is looked at, so that a change long before
// a command is known as such.
constexpr qint64 kIdleLookNs = 20'000'000;
// What a bridge chip tends to deliver while the instrument is still waking up.
constexpr char kNoise[] = "\xFE\x00\x7F#\xA5~\x80";

qint64 ByteNs(int baud) {
    return 10LL * 1'000'000'000LL / std::max(baud, 1);
}

}  // namespace

qint64 MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LineLoop::LineLoop(PtyLine& line, Responder& responder, InstrumentMemory& memory,
                   Transcript& transcript, const SimOptions& options, int signalFd,
                   qint64 handoverNs)
    : line_(line),
      responder_(responder),
      memory_(memory),
      transcript_(transcript),
      options_(options),
      signalFd_(signalFd),
      handoverNs_(handoverNs),
      startNs_(MonotonicNs()),
      instrumentBaud_(memory.baseBaud),
      lineSpeed_(line.LineSpeed()),
      speedBefore_(lineSpeed_) {
    if (options_.closeAfter == 0)
        closeAtNs_ = startNs_;
}

void LineLoop::LookAtSpeed(qint64 nowNs) {
    const int speed = line_.LineSpeed();
    if (speed == lineSpeed_)
        return;
    speedBefore_ = lineSpeed_;
    lineSpeed_ = speed;
    speedChangeSeenNs_ = nowNs;
}

bool LineLoop::Hears(int baud) const {
    // A line back at the power-on speed after a session at the raised one:
    // the instrument has left the raised speed when that ended.
    return baud == instrumentBaud_ || (baud == memory_.baseBaud && raisedSpeedUsed_);
}

int LineLoop::SpeedHeard() const {
    if (Hears(lineSpeed_))
        return lineSpeed_;
    // A command whose bytes the kernel handed over only after the client had
    // moved on to another speed was sent at the one before.
    if (Hears(speedBefore_) && MonotonicNs() - speedChangeSeenNs_ <= kSpeedChangeSlackNs)
        return speedBefore_;
    return lineSpeed_;
}

void LineLoop::TakeBytes(const QByteArray& bytes, qint64 readNs) {
    LookAtSpeed(MonotonicNs());
    const qint64 perByte = ByteNs(lineSpeed_);
    for (const char c : bytes) {
        inWireEnd_ = std::max(readNs, inWireEnd_) + perByte;
        if (inFrame_) {
            frame_.append(c);
            if (frame_.size() == kFrameSize) {
                inFrame_ = false;
                OnFrame(frame_, inWireEnd_);
            }
        } else if (c == kFrameStart && pendingLine_.isEmpty()) {
            // Loader frames are binary and carry their own length; a CR inside
            // one is data.
            inFrame_ = true;
            frame_ = QByteArray(1, c);
        } else if (c == '\r') {
            OnCommand(pendingLine_, inWireEnd_);
            pendingLine_.clear();
        } else if (pendingLine_.size() < kLongestLine) {
            pendingLine_.append(c);
        }
    }
}

void LineLoop::OnCommand(const QByteArray& command, qint64 arrivalNs) {
    const int baud = SpeedHeard();
    if (!Hears(baud)) {
        transcript_.Write(Seconds(arrivalNs), baud, command, QByteArray(),
                          "lost: instrument at " + QByteArray::number(instrumentBaud_));
        return;
    }
    instrumentBaud_ = baud;
    ++heard_;
    if (instrumentBaud_ != memory_.baseBaud)
        raisedSpeedUsed_ = true;
    if (closeAtNs_ >= 0 || (options_.silentAfter >= 0 && heard_ > options_.silentAfter)) {
        transcript_.Write(Seconds(arrivalNs), baud, command, QByteArray(), "silent");
        return;
    }
    const Reply reply = responder_.Answer(command);
    QByteArray bytes;
    QByteArray note;
    if (options_.garbageFirst && !garbageSent_) {
        garbageSent_ = true;
        bytes = QByteArray(kNoise, sizeof(kNoise) - 1) + '\r';
        note = "garbage";
    } else if (reply.awaitsNoReply) {
        note = "no reply";
    } else {
        bytes = reply.text + (options_.crlf ? "\r\n" : "\r");
    }
    Schedule(bytes, arrivalNs + static_cast<qint64>(options_.latencyMs) * 1'000'000LL, baud);
    if (reply.newBaud) {
        instrumentBaud_ = *reply.newBaud;
        raisedSpeedUsed_ = false;
        note += (note.isEmpty() ? "" : "; ") + QByteArray("speed ") +
                QByteArray::number(instrumentBaud_);
    }
    transcript_.Write(Seconds(arrivalNs), baud, command, bytes, note);
    if (options_.closeAfter >= 0 && heard_ >= options_.closeAfter) {
        closeAtNs_ = std::max(outWireEnd_, arrivalNs);
    }
}

void LineLoop::OnFrame(const QByteArray& frame, qint64 arrivalNs) {
    const int baud = line_.LineSpeed();
    const char answer = responder_.AnswerFrame(frame);
    const int block =
        (static_cast<unsigned char>(frame[2]) << 8) | static_cast<unsigned char>(frame[3]);
    Schedule(QByteArray(1, answer),
             arrivalNs + static_cast<qint64>(options_.latencyMs) * 1'000'000LL, baud);
    transcript_.Write(Seconds(arrivalNs), baud, "<frame block " + QByteArray::number(block) + ">",
                      QByteArray(1, answer), answer == 0x06 ? "frame" : "frame refused");
}

void LineLoop::Schedule(const QByteArray& bytes, qint64 startNs, int baud) {
    const qint64 perByte =
        std::max(ByteNs(baud), static_cast<qint64>(options_.trickleMs) * 1'000'000LL);
    qint64 t = std::max(startNs, outWireEnd_);
    for (const char c : bytes) {
        t += perByte;
        outgoing_.emplace_back(t, c);
    }
    outWireEnd_ = std::max(outWireEnd_, t);
}

bool LineLoop::WriteDue(qint64 nowNs) {
    QByteArray due;
    for (const auto& [at, c] : outgoing_) {
        if (at > nowNs)
            break;
        due.append(c);
    }
    if (due.isEmpty())
        return true;
    const ssize_t n = ::write(line_.MasterFd(), due.constData(), static_cast<size_t>(due.size()));
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) {
            writeBlocked_ = true;
            return true;
        }
        return false;
    }
    writeBlocked_ = n < due.size();
    lastWriteNs_ = nowNs;
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + n);
    return true;
}

bool LineLoop::LineDrained(qint64 nowNs) {
    // Closing the master hangs the slave up and throws away what the client
    // has not read yet; the replies that were answered must reach it first.
    // The kernel hands written bytes to the slave's queue a little later, so
    // an empty queue counts only some time after the last write.
    constexpr qint64 kDrainGraceNs = 2'000'000'000LL;
    constexpr qint64 kHandOverNs = 30'000'000LL;
    if (nowNs - closeAtNs_ > kDrainGraceNs)
        return true;
    if (nowNs - lastWriteNs_ >= kHandOverNs && line_.UnreadBytes() == 0)
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
}

int LineLoop::Run() {
    while (true) {
        qint64 now = MonotonicNs();
        if (!WriteDue(now + handoverNs_)) {
            std::fprintf(stderr, "quarin-sim: writing to the line failed\n");
            return 1;
        }
        if (closeAtNs_ >= 0 && outgoing_.empty() && now >= closeAtNs_ && LineDrained(now)) {
            std::fprintf(stderr, "quarin-sim: line closed after %d commands\n", heard_);
            line_.Close();
            return 0;
        }
        qint64 waitNs = -1;
        if (!outgoing_.empty() && !writeBlocked_) {
            const qint64 dueIn = outgoing_.front().first - handoverNs_ - now;
            // The client waits for the last byte of a reply; a timer wakes
            // late on a loaded machine, so that byte's last stretch is spun
            // rather than slept. Earlier bytes may be late: they are due by
            // the clock, not one after the other.
            const bool last = outgoing_.size() == 1;
            waitNs = std::max<qint64>(0, last ? dueIn - kSpinNs : dueIn);
        }
        if (closeAtNs_ >= 0 && outgoing_.empty())
            waitNs = std::max<qint64>(0, closeAtNs_ - now);
        if (waitNs < 0 || waitNs > kIdleLookNs)
            waitNs = kIdleLookNs;
        pollfd fds[2] = {
            {line_.MasterFd(), static_cast<short>(POLLIN | (writeBlocked_ ? POLLOUT : 0)), 0},
            {signalFd_, POLLIN, 0}};
        timespec ts{waitNs / 1'000'000'000LL, waitNs % 1'000'000'000LL};
        const int ready = ppoll(fds, 2, waitNs < 0 ? nullptr : &ts, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        LookAtSpeed(MonotonicNs());
        if ((fds[1].revents & POLLIN) != 0) {
            signalfd_siginfo info{};
            [[maybe_unused]] const ssize_t got = ::read(signalFd_, &info, sizeof info);
            return 0;
        }
        if ((fds[0].revents & POLLOUT) != 0)
            writeBlocked_ = false;
        if ((fds[0].revents & POLLIN) != 0) {
            now = MonotonicNs();
            char buffer[4096];
            while (true) {
                const ssize_t n = ::read(line_.MasterFd(), buffer, sizeof buffer);
                if (n <= 0)
                    break;
                TakeBytes(QByteArray(buffer, static_cast<qsizetype>(n)), now - handoverNs_);
            }
        } else if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
            // Cannot happen while the slave is held, but never spin on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

}  // namespace quarin::sim
