#pragma once

#include <QString>
#include <memory>

#include "link/bridge_pins.h"

namespace quarin {

// The bridge's pins through the Linux GPIO character device "/dev/<chip>"
// its kernel driver offers.
std::unique_ptr<BridgePins> OpenGpioBridgePins(const QString& chipName, QString* why);

}  // namespace quarin
