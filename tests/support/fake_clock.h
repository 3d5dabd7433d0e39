/*
 * Gives tests a wall time made of a base plus the milliseconds added by Advance, and a monotonic
 * time that is those milliseconds alone.
 */
#pragma once

#include "base/clock.h"

namespace quarin::test {

// A clock that moves only when told to.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)))
        : now_(std::move(now)) {}
    QDateTime Now() const override { return now_.addMSecs(elapsedMs_); }
    std::int64_t MonotonicMs() const override { return elapsedMs_; }
    void Advance(std::int64_t ms) { elapsedMs_ += ms; }
    // Also puts MonotonicMs back to 0, so readings taken before no longer compare.
    void Set(const QDateTime& now) {
        now_ = now;
        elapsedMs_ = 0;
    }

private:
    QDateTime now_;
    std::int64_t elapsedMs_ = 0;
};

}  // namespace quarin::test
