#pragma once

#include <QString>
#include <array>

namespace quarin {

// The six languages: the code is the column name in the language database,
// the value of GlobalConfig::LanguageCode and of the "Language" setting.
struct LanguageInfo {
    const char* code;
    int index;
    const char* menuText;    // German design-time text of the main window's menu entry
    const char* menuName;    // object name of that entry (translation key prefix)
    const char* helpFolder;  // help pages under <ProgramFolder>/help/<folder>/
};

inline constexpr std::array<LanguageInfo, 6> kLanguages = {{
    {"DE", 0, "Deutsch", "MenuDeutsch", "de"},
    {"EN", 1, "Englisch", "MenuEnglisch", "en"},
    {"IT", 2, "Italienisch", "MenuItalienisch", "it"},
    {"SP", 3, "Spanisch", "MenuSpanisch", "sp"},
    {"FR", 4, "Französisch", "MenuFranzoesisch", "fr"},
    // Swiss Italian shares the Italian help pages.
    {"IC", 5, "Italienisch CH", "MenuItalienischCH", "it"},
}};

// The language of a code, letter case ignored; an unknown code is German.
const LanguageInfo& LanguageForCode(const QString& code);
bool IsKnownLanguageCode(const QString& code);

}  // namespace quarin
