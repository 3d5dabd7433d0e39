/*
 * Looks up language codes by a linear walk over kLanguages, ignoring letter case.
 */
#include "lang/languages.h"

namespace quarin {

const LanguageInfo& LanguageForCode(const QString& code) {
    for (const LanguageInfo& info : kLanguages) {
        if (code.compare(QLatin1String(info.code), Qt::CaseInsensitive) == 0)
            return info;
    }
    return kLanguages[0];
}

// Tells a real "DE" from an unknown code, which LanguageForCode answers with the same entry.
bool IsKnownLanguageCode(const QString& code) {
    for (const LanguageInfo& info : kLanguages) {
        if (code.compare(QLatin1String(info.code), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace quarin
