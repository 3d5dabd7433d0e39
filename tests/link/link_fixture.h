#pragma once

#include <memory>
#include <vector>

#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/scripted_serial_port.h"
#include "support/table_translator.h"
#include "support/test_services.h"

namespace quarin::test {

// Candidates as the test lists them.
class ListPortFinder final : public PortFinder {
public:
    explicit ListPortFinder(std::vector<PortCandidate> list) : list_(std::move(list)) {}
    std::vector<PortCandidate> Candidates() const override { return list_; }

private:
    std::vector<PortCandidate> list_;
};

// A link to a scripted instrument with every seam faked; time moves 10 ms per
// pass of a wait loop.
struct LinkFixture : TestServices {
    explicit LinkFixture(std::vector<PortCandidate> candidates = {
                             {QStringLiteral("/dev/ttyUSB0"), 3, 115200}}) {
        auto scripted = std::make_unique<ScriptedSerialPort>(clock);
        port = scripted.get();
        link = std::make_unique<InstrumentLink>(
            services, std::move(scripted), std::make_unique<ListPortFinder>(std::move(candidates)),
            pump);
    }

    QStringList Errors() const { return prompter.Texts(QStringLiteral("error")); }

    FakeClockPump pump{clock};
    ScriptedSerialPort* port = nullptr;  // owned by the link
    std::unique_ptr<InstrumentLink> link;
};

}  // namespace quarin::test
