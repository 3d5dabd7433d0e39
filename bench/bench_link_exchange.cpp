// The program's command exchange against quarin-sim at 115200 baud: 2,000
// exchanges through InstrumentLink and the termios port, against the time
// the same bytes need on a real line (10 bits per byte sent and received).
// The same exchanges through a bare client show what the simulator itself
// adds; the program's ratio to the wire has the target 1.05 at most.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_main.h"
#include "sim_process.h"

namespace {

constexpr int kExchanges = 2000;
constexpr int kBaud = 115200;

void BM_LinkExchanges(benchmark::State& state) {
    // A mix of the identification's commands, short and long replies.
    const std::array<const char16_t*, 4> commands{u"R001", u"R004", u"R301", u"R148"};
    std::vector<quarin::bench::RawExchange> raw;
    for (int i = 0; i < kExchanges; ++i) {
        raw.push_back({QString::fromUtf16(commands[static_cast<std::size_t>(i) % commands.size()])
                               .toLatin1() +
                           '\r',
                       true});
    }
    const QString fixture = quarin::bench::DefaultSimFixture();

    for (auto _ : state) {
        QProcess sim;
        const QString device = quarin::bench::StartSim(sim, {fixture});
        if (device.isEmpty()) {
            state.SkipWithError("quarin-sim did not start (set QUARIN_SIM)");
            return;
        }
        // The simulator's own time for the same exchanges, on the same
        // simulator (its pacing is calibrated once per start).
        const quarin::bench::RawRun own = quarin::bench::RawExchanges(device, kBaud, raw);
        // Family 4 opens at 115200 like the instrument in the fixture.
        quarin::bench::QuietLink quiet(device, 4);
        quarin::InstrumentLink& link = quiet.Link();
        if (!link.OpenInstrumentPort() || link.BaudRate() != kBaud) {
            state.SkipWithError("cannot open the simulator's port");
            return;
        }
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
        link.ClosePort();
        quarin::bench::StopSim(sim);

        const double wireMs = quarin::bench::WireMs(wireBytes, kBaud);
        state.counters["total_ms"] = totalMs;
        state.counters["sim_ms"] = own.totalMs;
        state.counters["wire_ms"] = wireMs;
        state.counters["ratio"] = totalMs / wireMs;
        state.counters["failed"] = failed + own.failed;
        std::printf(
            "%d exchanges at %d baud (%lld bytes):\n"
            "  wire time            %8.1f ms\n"
            "  simulator alone      %8.1f ms  %.3f x wire (target <= 1.02)\n"
            "  program (the link)   %8.1f ms  %.3f x wire (target <= 1.05), %.3f x simulator\n"
            "  failed exchanges     %d (simulator alone %d)\n",
            kExchanges, kBaud, static_cast<long long>(wireBytes), wireMs, own.totalMs,
            own.totalMs / wireMs, totalMs, totalMs / wireMs, totalMs / own.totalMs, failed,
            own.failed);
    }
}

BENCHMARK(BM_LinkExchanges)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarin::bench::RunRegisteredBenchmarks<QCoreApplication>(argc, argv);
}
