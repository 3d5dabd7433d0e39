#include "cli/console_texts.h"

#include "cli/link_options.h"
#include "lang/language_database_source.h"
#include "shell/global_config.h"

namespace quarin::cli {

ConsoleTexts::ConsoleTexts() : service_(LanguageDatabaseFactory(LanguageDatabaseFile())) {
    service_.SetLanguage(Config().LanguageCode);
    service_.Enable();
}

QString ConsoleTexts::Get(QStringView key) const {
    return service_.GetText(kConsoleWindow, key);
}

}  // namespace quarin::cli
