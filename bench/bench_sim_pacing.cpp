// How closely quarin-sim keeps to the wire: exchanges over its pseudo-terminal
// against the time the same bytes need on a real line (10 bits per byte, both
// directions). The client here does nothing but write and read, so the ratio
// is what the simulator itself adds; the program's own figure comes on top.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstdio>

#include "sim_process.h"

namespace {

int OpenRaw(const QString& device, speed_t speed) {
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

bool Exchange(int fd, const QByteArray& line, qsizetype* replyBytes) {
    if (::write(fd, line.constData(), static_cast<size_t>(line.size())) != line.size())
        return false;
    qsizetype got = 0;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        got += n;
        if (buffer[n - 1] == '\r')
            break;
    }
    *replyBytes = got;
    return true;
}

void BM_SimExchanges(benchmark::State& state) {
    const int exchanges = static_cast<int>(state.range(0));
    const int baud = 115200;
    QProcess sim;
    const QString device = quarin::bench::StartSim(sim, {quarin::bench::DefaultSimFixture()});
    if (device.isEmpty()) {
        state.SkipWithError("quarin-sim did not start (set QUARIN_SIM)");
        return;
    }
    const int fd = OpenRaw(device, B115200);
    const QByteArray commands[] = {"R001\r", "R301\r", "R30200000\r", "R004\r"};
    double lastTotal = 0, lastWire = 0;
    for (auto _ : state) {
        qint64 bytes = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < exchanges; ++i) {
            const QByteArray& line = commands[i % 4];
            qsizetype reply = 0;
            if (!Exchange(fd, line, &reply)) {
                state.SkipWithError("no reply");
                break;
            }
            bytes += line.size() + reply;
        }
        lastTotal = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lastWire = static_cast<double>(bytes) * 10.0 / baud;
        state.SetIterationTime(lastTotal);
    }
    state.counters["total_s"] = lastTotal;
    state.counters["wire_s"] = lastWire;
    state.counters["ratio"] = lastWire > 0 ? lastTotal / lastWire : 0;
    std::printf("%d exchanges at %d baud: total %.3f s, wire time %.3f s, ratio %.3f\n", exchanges,
                baud, lastTotal, lastWire, lastWire > 0 ? lastTotal / lastWire : 0.0);
    ::close(fd);
    quarin::bench::StopSim(sim);
}

BENCHMARK(BM_SimExchanges)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
