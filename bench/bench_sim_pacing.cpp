// How closely quarin-sim keeps to the wire: exchanges over its pseudo-terminal
// against the time the same bytes need on a real line (10 bits per byte, both
// directions). The client here does nothing but write and read, so the ratio
// is what the simulator itself adds; the program's own figure comes on top.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "bench_main.h"
#include "sim_process.h"

namespace {

void BM_SimExchanges(benchmark::State& state) {
    const int exchanges = static_cast<int>(state.range(0));
    const int baud = 115200;
    const QByteArray commands[] = {"R001\r", "R301\r", "R30200000\r", "R004\r"};
    std::vector<quarin::bench::RawExchange> list;
    for (int i = 0; i < exchanges; ++i)
        list.push_back({commands[i % 4], true});
    quarin::bench::RawRun run;
    for (auto _ : state) {
        run = quarin::bench::SimOwnTime(quarin::bench::DefaultSimFixture(), baud, list);
        if (run.failed > 0) {
            state.SkipWithError("no reply (set QUARIN_SIM)");
            break;
        }
        state.SetIterationTime(run.totalMs / 1000.0);
    }
    const double wireMs = quarin::bench::WireMs(run.wireBytes, baud);
    state.counters["total_ms"] = run.totalMs;
    state.counters["wire_ms"] = wireMs;
    state.counters["ratio"] = wireMs > 0 ? run.totalMs / wireMs : 0;
    std::printf(
        "%d exchanges at %d baud: simulator %.1f ms, wire time %.1f ms, ratio %.3f "
        "(target <= 1.02)\n",
        exchanges, baud, run.totalMs, wireMs, wireMs > 0 ? run.totalMs / wireMs : 0.0);
}

BENCHMARK(BM_SimExchanges)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarin::bench::RunRegisteredBenchmarks<QCoreApplication>(argc, argv);
}
