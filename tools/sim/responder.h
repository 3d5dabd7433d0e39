#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

#include "instrument_memory.h"

namespace quarin::sim {

// What the instrument does with one command line.
struct Reply {
    QByteArray text;             // the reply line without its line end
    bool awaitsNoReply = false;  // the command is answered by silence
    std::optional<int> newBaud;  // the instrument changes its line speed afterwards
};

// Error replies; each starts with the backslash the program reads as an
// instrument (memory) error.
inline constexpr char kErrUnknownCommand[] = "\\E001";
inline constexpr char kErrBadArgument[] = "\\E002";
inline constexpr char kErrNoSuchEntry[] = "\\E008";
inline constexpr char kErrMemoryFull[] = "\\E010";
inline constexpr char kErrGuardRejected[] = "\\E011";
inline constexpr char kOk[] = "OK";

// The instrument's command interpreter over its memory. Writes change what
// later reads return; counts are live.
class Responder {
public:
    // nowMs: monotonic milliseconds, for the running clock.
    // recordLimit: record writes (customers, inspectors) accepted before the
    // memory reports itself full; negative means no limit.
    Responder(InstrumentMemory& memory, std::function<qint64()> nowMs, int recordLimit);

    Reply Answer(const QByteArray& command);

    // A loader frame (0x02 0x07 block-high block-low, 512 data bytes, 0x03):
    // the single acknowledgement byte.
    char AnswerFrame(const QByteArray& frame);

private:
    struct Entry;
    enum class Arg { None, Digits, RightAligned, Decimal, Text };

    QByteArray ClockDigits() const;
    QByteArray Header() const;
    Reply ReadCustomer(int part, int index) const;
    Reply WriteCustomer(const QByteArray& record);
    Reply WriteInspector(const QByteArray& record);
    Reply SetClock(const QByteArray& digits);
    Reply ClearGuarded(const QByteArray& arg, bool selection);
    Reply WriteChecklistDirectory(const QByteArray& arg);
    Reply WriteChecklistLine(const QByteArray& arg);
    Reply StoreFooterLine(const QByteArray& arg);
    bool MemoryFull() const;

    InstrumentMemory& mem_;
    std::function<qint64()> nowMs_;
    int recordLimit_;
    int recordsWritten_ = 0;
    // Extended customers arrive in four parts; the part expected next, or 1.
    int nextCustomerPart_ = 1;
    std::vector<QByteArray> partialCustomer_;
    std::optional<QByteArray> pendingFooter_;
};

}  // namespace quarin::sim
