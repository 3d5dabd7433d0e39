#pragma once

#include <QString>
#include <functional>

namespace quarin {

struct GlobalConfig;

// The ranges of the digit counts ("KNDSTELLEN", "ANLSTELLEN").
inline constexpr int kCustomerDigitsMin = 4;
inline constexpr int kCustomerDigitsMax = 15;
inline constexpr int kInstallationDigitsMin = 2;
inline constexpr int kInstallationDigitsMax = 4;

// Reads one setting of table `Ini`: the default when there is no row.
using SettingReader = std::function<QString(const QString& name, const QString& defaultValue)>;

// The settings the whole program reads at start: numbering, the address
// rule, the cloud folders. Digit counts are read leniently and clamped, so a
// stored "20" gives 15 and a stored text without digits gives the minimum.
void ApplyStoredSettings(GlobalConfig& config, const SettingReader& read);

// Whether the setting "ANMELDUNG" asks for a log-in at start.
bool LoginRequired(const SettingReader& read);

}  // namespace quarin
