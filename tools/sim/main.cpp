// quarin-sim: an instrument on a pseudo-terminal, for the demo, the tests
// and for development without a hand-held at the desk.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "fixture_reader.h"
#include "handover.h"
#include "line_loop.h"
#include "pty_line.h"
#include "responder.h"
#include "sim_options.h"
#include "transcript.h"

using namespace quarin::sim;

namespace {

qint64 NowMs() {
    return MonotonicNs() / 1'000'000LL;
}

void PrintError(const QString& text) {
    std::fprintf(stderr, "quarin-sim: %s\n", text.toLocal8Bit().constData());
}

// Termination signals arrive through a descriptor so the line loop can end
// cleanly (link removed, flash written) from its single wait.
int BlockTerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return signalfd(-1, &set, SFD_CLOEXEC);
}

bool WriteFlash(const InstrumentMemory& memory, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const auto& [block, data] : memory.flash) {
        file.write("block " + QByteArray::number(block) + '\n');
        file.write(data.toHex() + '\n');
    }
    return file.error() == QFile::NoError;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const OptionsResult parsed = ParseSimOptions(QCoreApplication::arguments());
    if (!parsed.options) {
        std::fputs(parsed.output.toLocal8Bit().constData(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const SimOptions& options = *parsed.options;

    std::variant<InstrumentMemory, FixtureError> loaded = ReadFixture(options.fixture, NowMs());
    if (const auto* error = std::get_if<FixtureError>(&loaded)) {
        PrintError(error->message);
        return 2;
    }
    InstrumentMemory memory = std::get<InstrumentMemory>(std::move(loaded));
    memory.clock.frozen = options.freezeClock;

    const int signalFd = BlockTerminationSignals();
    // Replies are paced to tens of microseconds; the default timer slack
    // would stretch every byte at 115200 baud.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    Transcript transcript;
    QString error;
    if (!options.transcriptPath.isEmpty() && !transcript.Open(options.transcriptPath, &error)) {
        PrintError(error);
        return 2;
    }
    PtyLine line;
    if (!line.Open(&error) ||
        (!options.linkPath.isEmpty() && !line.MakeLink(options.linkPath, &error))) {
        PrintError(error);
        return 2;
    }
    std::printf("%s\n", line.DevicePath().toLocal8Bit().constData());
    std::fflush(stdout);

    Responder responder(memory, NowMs, options.memoryFullAfter);
    // A line slowed on purpose (latency, trickle) keeps its delays as lower
    // bounds; only the plain line is paced to the wire.
    const bool slowed = options.latencyMs > 0 || options.trickleMs > 0;
    const qint64 handoverNs = options.handoverUs >= 0
                                  ? static_cast<qint64>(options.handoverUs) * 1000
                              : slowed ? 0
                                       : MeasurePtyHandoverNs();
    LineLoop loop(line, responder, memory, transcript, options, signalFd, handoverNs);
    const int rc = loop.Run();
    line.Close();
    if (!options.flashDumpPath.isEmpty() && !WriteFlash(memory, options.flashDumpPath)) {
        PrintError(QStringLiteral("cannot write %1").arg(options.flashDumpPath));
        return 1;
    }
    return rc;
}
