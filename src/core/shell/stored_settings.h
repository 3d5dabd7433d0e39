#pragma once

#include <QString>
#include <functional>

namespace quarin {

struct GlobalConfig;

// Reads one setting of table `Ini`: the default when there is no row.
using SettingReader = std::function<QString(const QString& name, const QString& defaultValue)>;

// The settings the whole program reads at start: numbering, the address
// rule, the cloud folders. Digit counts are read leniently and clamped, so a
// stored "20" gives 15 and a stored text without digits gives the minimum.
void ApplyStoredSettings(GlobalConfig& config, const SettingReader& read);

// Whether the setting "ANMELDUNG" asks for a log-in at start.
bool LoginRequired(const SettingReader& read);

}  // namespace quarin
