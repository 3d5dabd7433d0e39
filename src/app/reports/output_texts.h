/*
 * Holds the output window's code-side texts as compile-time pairs of a lookup key and a German
 * fallback. The window passes such a pair to its Text method, which asks the translator for the
 * key and falls back to the German wording. A new text needs its constant here and an entry in the
 * list at the end, because nothing links the two automatically.
 */
#pragma once

// The output window's texts for code: message keys with their German design
// text (shown when the language database has no row).
namespace quarin::reports::text {

// Both pointers refer to string literals, so copies are cheap and stay valid for the whole run.
// The window also builds temporary pairs of this type for the export filters.
struct Key {
    const char* key;
    const char* german;
};

inline constexpr Key kTempFolderInvalid{"@TEMPPFADUNGUELTIG", "Temppfad nicht gültig !"};
// The %1 is filled after translation, here with the error number and in the file messages below
// with a path or folder. Translated rows have to keep the placeholder, or that detail is lost.
inline constexpr Key kReadError{"@LESEFEHLER", "Lesefehler %1"};
inline constexpr Key kCannotRead{"@DATEINICHTLESBAR", "Die Datei %1 kann nicht gelesen werden !"};
inline constexpr Key kCannotWrite{"@DATEINICHTGESCHRIEBEN",
                                  "Die Datei %1 kann nicht geschrieben werden !"};
inline constexpr Key kCannotOpen{"@DATEINICHTGEOEFFNET",
                                 "Die Datei %1 kann nicht geöffnet werden !"};
inline constexpr Key kMailProgram{"@MAILPROGRAMMFEHLER",
                                  "Das E-Mail-Programm kann nicht gestartet werden !"};
inline constexpr Key kPrintFailed{"@DRUCKFEHLER", "Der Druck kann nicht gestartet werden !"};

inline constexpr Key kTitlePdf{"@TITELPDF", "PDF-Datei speichern"};
inline constexpr Key kTitlePictures{"@TITELBILD", "Bild-Dateien speichern"};
inline constexpr Key kTitleExport{"@TITELEXPORT", "Export speichern"};
inline constexpr Key kTitleSave{"@TITELSPEICHERN", "Seiten-Datei speichern"};
inline constexpr Key kTitleLoad{"@TITELLADEN", "Seiten-Datei laden"};

// The pattern in parentheses is part of the text, since Qt's file dialogs read it from there.
// Translations must keep it. The window joins several filters with ";;".
inline constexpr Key kFilterPdf{"@FILTERPDF", "PDF Datei (*.pdf)"};
inline constexpr Key kFilterJpg{"@FILTERJPG", "JPG Datei (*.jpg)"};
inline constexpr Key kFilterPb2{"@FILTERPB2", "PB2 Datei (*.pb2)"};
inline constexpr Key kFilterAll{"@FILTERALLE", "Alle Dateien (*)"};

inline constexpr Key kPageScrollHint{"sbPage_H", "Seiten-Rollbalken"};

inline constexpr Key kInfoDocName{"@INFODOCNAME", "Doc.Name"};
inline constexpr Key kInfoPages{"@INFOSEITEN", "Seiten"};
inline constexpr Key kInfoFonts{"@INFOFONTS", "Fonts"};
inline constexpr Key kInfoMailTo{"@INFOEMAILZIEL", "Email Ziel"};
inline constexpr Key kInfoMailFrom{"@INFOEMAILABSENDER", "Email Absender"};
inline constexpr Key kInfoMailSubject{"@INFOEMAILBETREFF", "Email Betreff"};
inline constexpr Key kInfoTempFolder{"@INFOTEMPPFAD", "Temppfad"};
inline constexpr Key kInfoStrings{"@INFOSTRINGS", "Strings"};
inline constexpr Key kInfoPictures{"@INFOPICTURES", "Pictures"};
inline constexpr Key kInfoPrinterSetup{"@INFOPRINTERSETUP", "Printer Setup"};
inline constexpr Key kInfoDefaultPrinter{"@INFOSTANDARDDRUCKER", "Standarddrucker"};

// Every key above, for the check that each has its row.
inline constexpr Key kAll[] = {
    kTempFolderInvalid, kReadError,        kCannotRead,         kCannotWrite,    kCannotOpen,
    kMailProgram,       kPrintFailed,      kTitlePdf,           kTitlePictures,  kTitleExport,
    kTitleSave,         kTitleLoad,        kFilterPdf,          kFilterJpg,      kFilterPb2,
    kFilterAll,         kPageScrollHint,   kInfoDocName,        kInfoPages,      kInfoFonts,
    kInfoMailTo,        kInfoMailFrom,     kInfoMailSubject,    kInfoTempFolder, kInfoStrings,
    kInfoPictures,      kInfoPrinterSetup, kInfoDefaultPrinter,
};

}  // namespace quarin::reports::text
