#pragma once

// What the benchmarks against quarin-sim share: where the simulator and its
// fixtures are, starting it on its pseudo-terminal, and an instrument link
// whose seams stay quiet (errors go to stderr, every question is declined).

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>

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

// A fixture of the simulator's source folder by file name. CMake compiles
// with absolute source paths.
inline QString SimFixture(const QString& name) {
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
           QStringLiteral("/../tools/sim/fixtures/") + name;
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
