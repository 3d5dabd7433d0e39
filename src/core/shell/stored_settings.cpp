/*
 * Fills the numbering, address and cloud fields of GlobalConfig from stored settings and tells
 * whether a log-in is wanted, reading each value by name through the caller's SettingReader.
 */
#include "shell/stored_settings.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

int ClampedDigits(const QString& text, int lowest, int highest) {
    const std::int64_t value = ParseIntLenient(text);
    // Clamped as a 64-bit value before the cast, so a number too large for int ends at the highest
    // value instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(value, lowest, highest));
}

const QString kOne = QStringLiteral("1");

}  // namespace

void ApplyStoredSettings(GlobalConfig& config, const SettingReader& read) {
    // A missing row counts as on; any stored text other than "1" counts as off.
    config.CustomerNumbersNumeric = read(QStringLiteral("KNDNUM"), kOne) == kOne;
    config.CustomerNumberDigits =
        ClampedDigits(read(QStringLiteral("KNDSTELLEN"), QStringLiteral("7")), kCustomerDigitsMin,
                      kCustomerDigitsMax);
    config.InstallationNumberDigits =
        ClampedDigits(read(QStringLiteral("ANLSTELLEN"), QStringLiteral("2")),
                      kInstallationDigitsMin, kInstallationDigitsMax);
    config.TakeCustomerAddress = read(QStringLiteral("KNDAUTO"), kOne) == kOne;
    config.CloudExportFolder = read(QStringLiteral("CloudExport"), QString());
    config.CloudImportFolder = read(QStringLiteral("CloudImport"), QString());
}

bool LoginRequired(const SettingReader& read) {
    return read(QStringLiteral("ANMELDUNG"), QString()) == kOne;
}

}  // namespace quarin
