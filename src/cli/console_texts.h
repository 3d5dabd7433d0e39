#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "lang/language_service.h"

namespace quarin::cli {

// The console's own lines, in the run's language (--lang, else the program's
// language setting; GlobalConfig.LanguageCode once the shared options are
// applied), looked up under the window "QuarinCli" of the language database
// the program uses, so a run never mixes the program's messages in one
// language with the console's in another.
class ConsoleTexts {
public:
    ConsoleTexts();
    ConsoleTexts(const ConsoleTexts&) = delete;
    ConsoleTexts& operator=(const ConsoleTexts&) = delete;

    QString Get(QStringView key) const;
    // The translation service itself, for the seams of a link or a store.
    LanguageService& Service() { return service_; }

private:
    LanguageService service_;
    // The shipped database, when the per-user copy is used: the program
    // refreshes that copy only when it starts, so after an update the
    // console may come first and find its newer lines missing there.
    std::optional<LanguageService> shipped_;
};

inline constexpr char16_t kConsoleWindow[] = u"QuarinCli";

}  // namespace quarin::cli
