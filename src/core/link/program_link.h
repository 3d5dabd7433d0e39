#pragma once

#include <memory>

#include "link/instrument_link.h"

namespace quarin {

// The link as the program uses it: the termios port and, unless `finder` is
// given, the user's explicit port setting or else the USB scan.
std::unique_ptr<InstrumentLink> MakeInstrumentLink(const Services& services, Pump& pump,
                                                   std::unique_ptr<PortFinder> finder = nullptr);

}  // namespace quarin
