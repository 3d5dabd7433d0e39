/*
 * Times one-byte round trips over a private pseudo-terminal pair: the calling thread writes on the
 * device side while a second thread echoes from the master until a stop byte arrives. The echo
 * thread borrows the master descriptor, so it is joined before `pair` can close it.
 */
#include "handover.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "line_loop.h"
#include "pty_line.h"

namespace quarin::sim {
namespace {

constexpr int kRoundTrips = 200;
// A loaded machine can stall one trip for milliseconds; the median ignores
// that, and the cap keeps a stalled calibration from shifting the pacing.
constexpr qint64 kLongestHandoverNs = 300'000;
constexpr char kStop = 'q';

// The one-second poll bounds the wait, so a lost byte ends either side's loop instead of hanging
// it.
bool ReadOne(int fd, char* c) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 1000) > 0 && ::read(fd, c, 1) == 1;
}

}  // namespace

qint64 MeasurePtyHandoverNs() {
    PtyLine pair;
    QString error;
    if (!pair.Open(&error))
        return 0;
    const int client = ::open(pair.DevicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (client < 0)
        return 0;
    termios t{};
    tcgetattr(client, &t);
    cfmakeraw(&t);
    tcsetattr(client, TCSANOW, &t);

    const int master = pair.MasterFd();
    std::thread echo([master] {
        char c = 0;
        while (ReadOne(master, &c) && c != kStop) {
            if (::write(master, &c, 1) != 1)
                return;
        }
    });
    std::vector<qint64> trips;
    trips.reserve(kRoundTrips);
    for (int i = 0; i < kRoundTrips; ++i) {
        char c = 'a';
        const qint64 start = MonotonicNs();
        if (::write(client, &c, 1) != 1 || !ReadOne(client, &c))
            break;
        trips.push_back(MonotonicNs() - start);
    }
    // Differs from the timed 'a', so the echo thread ends at once rather than by its timeout.
    const char stop = kStop;
    [[maybe_unused]] const ssize_t sent = ::write(client, &stop, 1);
    echo.join();
    ::close(client);
    if (trips.empty())
        return 0;
    // With 200 trips this selects index 100. A median of 90,000 ns gives 45,000; one of 800,000
    // would give 400,000 and is capped at 300,000.
    std::nth_element(trips.begin(), trips.begin() + static_cast<qsizetype>(trips.size() / 2),
                     trips.end());
    return std::min(trips[trips.size() / 2] / 2, kLongestHandoverNs);
}

}  // namespace quarin::sim
