#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/pump.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin::test {

// The transfers to the instrument against the simulator over a real line:
// the seams as fakes (with the real clock, the line keeps real time) and a
// link to the simulator's device.
class SimTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
    }

    // A link to `sim` started on `fixture`, tried as instrument `family`.
    std::unique_ptr<InstrumentLink> ConnectTo(SimProcess& sim, const QString& fixture, int family,
                                              const QStringList& options = {}) {
        const QString device = sim.Start(fixture, options);
        EXPECT_FALSE(device.isEmpty());
        return std::make_unique<InstrumentLink>(services_, std::make_unique<TermiosSerialPort>(),
                                                std::make_unique<FixedPortFinder>(device, family),
                                                pump_);
    }

    // The commands of a transcript that begin with `prefix`, in their order.
    static QList<QByteArray> Starting(const QList<QByteArray>& commands, const char* prefix) {
        QList<QByteArray> list;
        for (const QByteArray& c : commands) {
            if (c.startsWith(prefix))
                list.push_back(c);
        }
        return list;
    }

    TempHome home_;
    ScriptedPrompter prompter_;
    TableTranslator translator_;
    SilentProgress progress_;
    MemoryTransferLog log_;
    RecordingProgramEnd end_;
    Services services_{prompter_, translator_, progress_, log_, SystemClock::Instance(), end_};
    NoPump pump_;
};

}  // namespace quarin::test
