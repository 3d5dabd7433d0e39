#pragma once

// What the benchmarks against quarin-sim share: where the simulator and its
// fixtures are, starting it on its pseudo-terminal, and an instrument link
// whose seams stay quiet (errors go to stderr, every question is declined).

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "base/translator.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/program_link.h"
#include "link/pump.h"

namespace quarin::bench {

inline QString SimBinary() {
    const QByteArray fromEnv = qgetenv("QUARIN_SIM");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    // The build stages its programs in stage/, beside bench/.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../stage/quarin-sim");
}

// A fixture of the simulator's source folder by file name.
inline QString SimFixture(const QString& name) {
    return QStringLiteral(QUARIN_SIM_FIXTURES) + name;
}

// QUARIN_SIM_FIXTURE when set, else the HW3000 fixture.
inline QString DefaultSimFixture() {
    const QByteArray fromEnv = qgetenv("QUARIN_SIM_FIXTURE");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return SimFixture(QStringLiteral("hw3000.sim"));
}

// Starts quarin-sim with `arguments`; returns the device path of its
// pseudo-terminal (its first output line), or nothing when it did not start.
inline QString StartSim(QProcess& sim, const QStringList& arguments) {
    sim.start(SimBinary(), arguments);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

inline void StopSim(QProcess& sim) {
    sim.terminate();
    sim.waitForFinished(5000);
}

// The time a line needs for `bytes` at `baud`: 10 bits per byte.
inline double WireMs(qint64 bytes, int baud) {
    return static_cast<double>(bytes) * 10.0 * 1000.0 / baud;
}

// One exchange for the bare client: the command line as sent (CR included)
// and whether the instrument answers it.
struct RawExchange {
    QByteArray line;
    bool answered = true;
};

// What the simulator itself needs for a list of exchanges: a client that
// does nothing but write each command at once and read its reply up to the
// CR, so the time is the simulator's pacing and the pseudo-terminal's, with
// no program in it.
struct RawRun {
    double totalMs = 0;
    qint64 wireBytes = 0;
    int failed = 0;
};

inline speed_t SpeedConstant(int baud) {
    return baud == 115200 ? B115200 : baud == 57600 ? B57600 : baud == 19200 ? B19200 : B9600;
}

inline RawRun RawExchanges(const QString& device, int baud, const std::vector<RawExchange>& list) {
    RawRun run;
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        run.failed = static_cast<int>(list.size());
        return run;
    }
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, SpeedConstant(baud));
    cfsetospeed(&t, SpeedConstant(baud));
    tcsetattr(fd, TCSANOW, &t);
    const auto start = std::chrono::steady_clock::now();
    for (const RawExchange& exchange : list) {
        if (::write(fd, exchange.line.constData(), static_cast<size_t>(exchange.line.size())) !=
            exchange.line.size()) {
            ++run.failed;
            continue;
        }
        run.wireBytes += exchange.line.size();
        if (!exchange.answered)
            continue;
        bool complete = false;
        while (!complete) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            run.wireBytes += n;
            complete = buffer[n - 1] == '\r';
        }
        if (!complete)
            ++run.failed;
    }
    run.totalMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    return run;
}

// Starts a fresh simulator on `fixture` and runs `list` through the bare client.
inline RawRun SimOwnTime(const QString& fixture, int baud, const std::vector<RawExchange>& list) {
    QProcess sim;
    const QString device = StartSim(sim, {fixture});
    RawRun run;
    if (device.isEmpty()) {
        run.failed = static_cast<int>(list.size());
        return run;
    }
    run = RawExchanges(device, baud, list);
    StopSim(sim);
    return run;
}

class QuietPrompter final : public Prompter {
public:
    void ShowError(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    void ShowInfo(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    QString AskText(const QString&, const QString&, const QString&) override {
        return EscapeAnswer();
    }
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// The program's link on `device` as instrument family `family`, with the
// quiet seams it refers to.
class QuietLink {
public:
    QuietLink(const QString& device, int family)
        : services_{prompter_, translator_, progress_, log_, SystemClock::Instance(), end_},
          link_(MakeInstrumentLink(services_, pump_,
                                   std::make_unique<FixedPortFinder>(device, family))) {}
    QuietLink(const QuietLink&) = delete;
    QuietLink& operator=(const QuietLink&) = delete;

    InstrumentLink& Link() { return *link_; }

private:
    QuietPrompter prompter_;
    KeyTranslator translator_;
    SilentProgress progress_;
    MemoryTransferLog log_;
    RecordingProgramEnd end_;
    Services services_;
    NoPump pump_;
    std::unique_ptr<InstrumentLink> link_;
};

}  // namespace quarin::bench
