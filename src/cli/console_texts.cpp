/*
 * Looks a console line up in the language database in use and then, if that is a different file,
 * in the shipped one. The language is taken from Config() at construction, so the shared options
 * must be applied first.
 */
#include "cli/console_texts.h"

#include "cli/link_options.h"
#include "lang/language_database_source.h"
#include "shell/global_config.h"

namespace quarin::cli {

ConsoleTexts::ConsoleTexts() : service_(LanguageDatabaseFactory(LanguageDatabaseFile())) {
    service_.SetLanguage(Config().LanguageCode);
    service_.Enable();
    const QString shipped = ShippedLanguageDatabaseFile();
    if (shipped != LanguageDatabaseFile()) {
        shipped_.emplace(LanguageDatabaseFactory(shipped));
        shipped_->SetLanguage(Config().LanguageCode);
        shipped_->Enable();
    }
}

QString ConsoleTexts::Get(QStringView key) const {
    // GetText gives the key itself when there is no row.
    const QString text = service_.GetText(kConsoleWindow, key);
    // A text equal to its key counts as missing. If the shipped database lacks the row too, the
    // key itself is returned.
    if (text != key || !shipped_)
        return text;
    return shipped_->GetText(kConsoleWindow, key);
}

}  // namespace quarin::cli
