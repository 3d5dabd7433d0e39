/*
 * Carries the stored language and edition into the global configuration; the language code is
 * looked up first, so code, index and German flag are taken from the same language entry.
 */
#include "shell/user_preferences.h"

#include "lang/languages.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin {

void SetConfigLanguage(GlobalConfig& config, const QString& code) {
    const LanguageInfo& language = LanguageForCode(code);
    config.LanguageCode = QString::fromLatin1(language.code);
    config.LanguageIndex = language.index;
    config.LanguageIsGerman = language.index == 0;
}

void LoadUserPreferences(GlobalConfig& config) {
    SetConfigLanguage(config, prefs::Language().toUpper());
    config.TD6Edition = prefs::TD6Edition() > 0;
}

}  // namespace quarin
