/*
 * Builds a LanguageService on the language database in use, sets it to prefs::Language() and
 * enables it before handing ownership to the caller.
 */
#include "cli/console_translator.h"

#include "cli/link_options.h"
#include "lang/language_database_source.h"
#include "shell/user_settings.h"

namespace quarin::cli {

std::unique_ptr<LanguageService> MakeConsoleTranslator() {
    auto translator =
        std::make_unique<LanguageService>(LanguageDatabaseFactory(LanguageDatabaseFile()));
    translator->SetLanguage(prefs::Language());
    translator->Enable();
    return translator;
}

}  // namespace quarin::cli
