#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace quarin {

// The general-purpose output pins of the instrument's USB-to-serial bridge:
// they put the instrument into and out of its loader mode for the logo.
class BridgePins {
public:
    virtual ~BridgePins() = default;
    // The bridge's part number; only part 3 has the pins wired as the
    // instruments expect.
    virtual std::optional<int> PartNumber() = 0;
    // Sets the pins in `mask` to the bits of `value`.
    virtual bool WriteLatch(std::uint16_t mask, std::uint16_t value) = 0;
};

inline constexpr int kLoaderBridgePart = 3;

// The pins of the bridge behind the serial device `ttyPath`: through the GPIO
// chip its kernel driver offers, else through USB vendor requests. Nothing,
// with the reason in `why`, when neither can reach them (a pseudo-terminal,
// another bridge, no rights).
std::unique_ptr<BridgePins> OpenBridgePins(const QString& ttyPath, QString* why,
                                           const QString& sysfsRoot = QStringLiteral("/sys"));

}  // namespace quarin
