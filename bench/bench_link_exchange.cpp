// The program's command exchange against quarin-sim at 115200 baud: 2,000
// exchanges through InstrumentLink and the termios port, against the time
// the same bytes need on a real line (10 bits per byte sent and received).
// The ratio shows what the link adds to the wire; the target is 1.10 at most.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <array>
#include <chrono>
#include <cstdio>

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "base/translator.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/program_link.h"
#include "link/pump.h"

namespace {

constexpr int kExchanges = 2000;
constexpr int kBaud = 115200;

QString SimBinary() {
    const QByteArray fromEnv = qgetenv("QUARIN_SIM");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../stage/quarin-sim");
}

QString Fixture() {
    const QByteArray fromEnv = qgetenv("QUARIN_SIM_FIXTURE");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
           QStringLiteral("/../tools/sim/fixtures/hw3000.sim");
}

class QuietPrompter final : public quarin::Prompter {
public:
    void ShowError(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    void ShowInfo(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    QString AskText(const QString&, const QString&, const QString&) override {
        return quarin::EscapeAnswer();
    }
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

void BM_LinkExchanges(benchmark::State& state) {
    QProcess sim;
    sim.start(SimBinary(), {Fixture()});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        state.SkipWithError("quarin-sim did not start (set QUARIN_SIM)");
        return;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    QuietPrompter prompter;
    quarin::KeyTranslator translator;
    quarin::SilentProgress progress;
    quarin::MemoryTransferLog log;
    quarin::RecordingProgramEnd end;
    const quarin::Services services{
        prompter, translator, progress, log, quarin::SystemClock::Instance(), end};
    quarin::NoPump pump;
    // Family 4 opens at 115200 like the instrument in the fixture.
    const auto link = quarin::MakeInstrumentLink(
        services, pump, std::make_unique<quarin::FixedPortFinder>(device, 4));
    if (!link->OpenInstrumentPort() || link->BaudRate() != kBaud) {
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
            if (!link->SendCommand(command)) {
                ++failed;
                link->ClearLinkError();
            }
            wireBytes += command.size() + 1 + link->ReplyBytes().size() + 1;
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
    link->ClosePort();
    sim.terminate();
    sim.waitForFinished(5000);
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
