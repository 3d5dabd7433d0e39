/*
 * Builds an instrument link on a termios serial port, taking the configured port finder when the
 * caller passes none, and hands over ownership.
 */
#include "link/program_link.h"

#include "link/termios_serial_port.h"

namespace quarin {

std::unique_ptr<InstrumentLink> MakeInstrumentLink(const Services& services, Pump& pump,
                                                   std::unique_ptr<PortFinder> finder) {
    if (!finder)
        finder = MakeConfiguredPortFinder();
    return std::make_unique<InstrumentLink>(services, std::make_unique<TermiosSerialPort>(),
                                            std::move(finder), pump);
}

}  // namespace quarin
