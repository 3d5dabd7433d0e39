/*
 * Reads local wall time for time stamps and a steady count, meaningful only as a difference
 * between two readings, for time-outs.
 */
#include "base/clock.h"

#include <chrono>

namespace quarin {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

std::int64_t SystemClock::MonotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SystemClock& SystemClock::Instance() {
    static SystemClock clock;
    return clock;
}

}  // namespace quarin
