#pragma once

#include <QString>

namespace quarin {

struct GlobalConfig;

// Makes a language code effective in the configuration: an unknown code
// becomes "DE". Sets LanguageCode, LanguageIndex and LanguageIsGerman.
void SetConfigLanguage(GlobalConfig& config, const QString& code);

// Start step 18: "Language" (default "DE", upper-cased) and "TD6Edition"
// (a number; above 0 is the reduced edition) from the user settings.
void LoadUserPreferences(GlobalConfig& config);

}  // namespace quarin
