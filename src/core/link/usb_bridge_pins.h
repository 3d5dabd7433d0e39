#pragma once

#include <QString>
#include <memory>

#include "link/bridge_pins.h"

namespace quarin {

// The bridge's pins through its vendor requests on the USB device whose
// sysfs folder is `usbDeviceFolder`.
std::unique_ptr<BridgePins> OpenUsbBridgePins(const QString& usbDeviceFolder, QString* why);

}  // namespace quarin
