/*
 * Drives the bridge's three loader pins through libgpiod. The open function checks the chip,
 * requests the pins as outputs and hands chip and lines to a GpioBridgePins object, which holds
 * them until it is destroyed. A failure on the way gives back what was taken and returns null with
 * the reason in `why`.
 */
#include "link/gpio_bridge_pins.h"

#include <gpiod.h>

#include <array>

namespace quarin {
namespace {

constexpr unsigned kLoaderPins = 3;  // pins 0 and 1 select, pin 2 resets

struct ChipCloser {
    void operator()(gpiod_chip* chip) const { gpiod_chip_close(chip); }
};

// Takes over lines that are already requested as outputs, so it can set and release them without
// further checks.
class GpioBridgePins final : public BridgePins {
public:
    GpioBridgePins(std::unique_ptr<gpiod_chip, ChipCloser> chip, std::array<gpiod_line*, 3> lines)
        : chip_(std::move(chip)), lines_(lines) {}
    // This body runs before the members are destroyed, so the lines are released while their chip
    // is still open. The line pointers belong to the chip and are invalid once it is closed.
    ~GpioBridgePins() override {
        for (gpiod_line* line : lines_)
            gpiod_line_release(line);
    }
    // A copy would release the same lines a second time.
    GpioBridgePins(const GpioBridgePins&) = delete;
    GpioBridgePins& operator=(const GpioBridgePins&) = delete;

    // The driver holds the device, so its part number cannot be asked; a
    // chip of the bridge family with the loader's pins stands for it.
    std::optional<int> PartNumber() override { return kLoaderBridgePart; }

    // With mask 5 and value 1, pin 0 goes high, pin 2 goes low and pin 1 is left alone. Mask bits
    // above pin 2 have no effect.
    bool WriteLatch(std::uint16_t mask, std::uint16_t value) override {
        for (unsigned pin = 0; pin < lines_.size(); ++pin) {
            if ((mask & (1u << pin)) == 0)
                continue;
            // Pins are set one after another, so a failure leaves the lower ones already changed.
            if (gpiod_line_set_value(lines_[pin], (value & (1u << pin)) != 0 ? 1 : 0) != 0)
                return false;
        }
        return true;
    }

private:
    std::unique_ptr<gpiod_chip, ChipCloser> chip_;
    std::array<gpiod_line*, 3> lines_;
};

}  // namespace

std::unique_ptr<BridgePins> OpenGpioBridgePins(const QString& chipName, QString* why) {
    const QByteArray path = (QStringLiteral("/dev/") + chipName).toLocal8Bit();
    std::unique_ptr<gpiod_chip, ChipCloser> chip(gpiod_chip_open(path.constData()));
    if (!chip) {
        *why = QStringLiteral("cannot open %1").arg(QString::fromLocal8Bit(path));
        return nullptr;
    }
    const QString label = QString::fromLatin1(gpiod_chip_label(chip.get()));
    if (!label.startsWith(QStringLiteral("cp210x")) ||
        gpiod_chip_num_lines(chip.get()) < kLoaderPins) {
        *why = QStringLiteral("%1 (%2) is not the instrument's bridge").arg(chipName, label);
        return nullptr;
    }
    std::array<gpiod_line*, 3> lines{};
    for (unsigned pin = 0; pin < kLoaderPins; ++pin) {
        lines[pin] = gpiod_chip_get_line(chip.get(), pin);
        // The request itself drives the pin to 0, so opening already puts the pins low, one by
        // one.
        if (lines[pin] == nullptr || gpiod_line_request_output(lines[pin], "quarin", 0) != 0) {
            // Only the lines before this one were granted. The chip closes by itself when the
            // function returns.
            for (unsigned taken = 0; taken < pin; ++taken)
                gpiod_line_release(lines[taken]);
            *why = QStringLiteral("cannot drive the pins of %1").arg(chipName);
            return nullptr;
        }
    }
    return std::make_unique<GpioBridgePins>(std::move(chip), lines);
}

}  // namespace quarin
