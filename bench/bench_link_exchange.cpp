// The program's command exchange against quarin-sim at 115200 baud: 2,000
// exchanges through InstrumentLink and the termios port, against the time
// the same bytes need on a real line (10 bits per byte sent and received).
// The ratio shows what the link adds to the wire; the target is 1.10 at most.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <array>
#include <chrono>
#include <cstdio>

#include "sim_process.h"

namespace {

constexpr int kExchanges = 2000;
constexpr int kBaud = 115200;

void BM_LinkExchanges(benchmark::State& state) {
    QProcess sim;
    const QString device = quarin::bench::StartSim(sim, {quarin::bench::DefaultSimFixture()});
    if (device.isEmpty()) {
        state.SkipWithError("quarin-sim did not start (set QUARIN_SIM)");
        return;
    }

    // Family 4 opens at 115200 like the instrument in the fixture.
    quarin::bench::QuietLink quiet(device, 4);
    quarin::InstrumentLink& link = quiet.Link();
    if (!link.OpenInstrumentPort() || link.BaudRate() != kBaud) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }

    // A mix of the identification's commands, short and long replies.
    const std::array<const char16_t*, 4> commands{u"R001", u"R004", u"R301", u"R148"};
    for (auto _ : state) {
        qint64 wireBytes = 0;
        int failed = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kExchanges; ++i) {
            const QStringView command(commands[static_cast<std::size_t>(i) % commands.size()]);
            if (!link.SendCommand(command)) {
                ++failed;
                link.ClearLinkError();
            }
            wireBytes += command.size() + 1 + link.ReplyBytes().size() + 1;
        }
        const double totalMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double wireMs = static_cast<double>(wireBytes) * 10.0 * 1000.0 / kBaud;
        state.counters["total_ms"] = totalMs;
        state.counters["wire_ms"] = wireMs;
        state.counters["ratio"] = totalMs / wireMs;
        state.counters["failed"] = failed;
        std::printf(
            "%d exchanges at %d baud: total %.1f ms, wire time %.1f ms (%lld bytes), "
            "ratio %.3f (target <= 1.10), failed %d\n",
            kExchanges, kBaud, totalMs, wireMs, static_cast<long long>(wireBytes), totalMs / wireMs,
            failed);
    }
    link.ClosePort();
    quarin::bench::StopSim(sim);
}

BENCHMARK(BM_LinkExchanges)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
