#pragma once

#include <QDateTime>
#include <cstdint>

namespace quarin {

// The current date and time and a monotonic millisecond count, injectable so
// that time-outs and time stamps are testable without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
    virtual std::int64_t MonotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime Now() const override;
    std::int64_t MonotonicMs() const override;
    static SystemClock& Instance();
};

}  // namespace quarin
