#pragma once

#include <QString>
#include <array>

#include "reports/page_output.h"

namespace quarin {
class Translator;
class UserSettings;
}  // namespace quarin

namespace quarin::reports {

// Window names of the output window and its options dialog, for the
// translation lookup and the message keys.
inline constexpr auto kOutputWindowName = "FormOutput";
inline constexpr auto kOutputOptionsWindowName = "FormOutputOptions";

// The user settings group the output options live in (one sub-group per
// section, as the registry key had one sub-key per section).
inline constexpr auto kOutputSettingsGroup = "PAGEBOX_Output";

// The PDF resolutions the options offer.
inline constexpr std::array<int, 5> kPdfResolutionChoices{100, 150, 200, 250, 300};

// The translated text of `key`, or the German design text when the language
// service has no row for it (it then answers with the key itself), so that a
// file filter or a message works before the language database is there.
QString TextOr(const Translator& translator, const char* window, const char* key,
               const char* german);

// A translated message with a value put in at its "%1"; a text without the
// marker (a missing row shows its key) gets the value appended, so the value
// is never lost.
QString FillInText(const QString& text, const QString& value);

// The output options (what the registry key "PAGEBOX_Output" held).
struct OutputSettings {
    QString userName;  // OPTION/Username: shown and edited only
    QString tempPath;  // OPTION/TempPfad: empty = the program's own temp folder
    QString sender;    // EMAIL/Absender
    QString greeting;  // EMAIL/Gruss: shown and edited only
    int resolution = kDefaultPdfResolution;  // PDF/RESOLUTION, dots per inch
    int exportType = 0;                      // EXPORT/EXPORTTYPE: see TableExportFormat
    int exportTarget = 0;                    // EXPORT/EXPORTZIEL: 0 open in the application, 1 file
    bool printerDialog = true;               // PRINTER/Dialog
    double offsetLeft = 0;                   // PRINTER/OFFSETLEFT, mm
    double offsetTop = 0;                    // PRINTER/OFFSETTOP, mm
    QString pdfProgram = QStringLiteral("C:\\Programme\\Adobe\\Acrobat 7.0\\Reader\\AcroRd32.exe");
    QString pdfProgramParameters = QStringLiteral("/p /h");  // ACTION/ACROBATParameter

    bool operator==(const OutputSettings&) const = default;
};

// Reads the options; missing or unreadable values take their defaults.
// Numbers are read leniently, as a hand-edited settings file may hold "3,5".
OutputSettings ReadOutputSettings(const UserSettings& settings);
void WriteOutputSettings(UserSettings& settings, const OutputSettings& options);

// The resolution a picture of a page is drawn at: the setting within the
// range a page image can sensibly have (a damaged value must neither divide
// by zero nor ask for a gigapixel image).
int EffectivePdfResolution(const OutputSettings& options);

// Where the temporary PDF files go, and the message to show when that folder
// could not be created (then `folder` is empty and operations that need it
// refuse).
struct OutputTempFolder {
    QString folder;   // with a trailing "/"; empty when unusable
    QString message;  // translated, empty when all is well
};

// The configured folder when "TempPfad" is set, else the sub-folder "PAGEBOX"
// of the program's private temp folder; created when missing.
OutputTempFolder ResolveOutputTempFolder(const OutputSettings& options,
                                         const QString& programTempFolder,
                                         const Translator& translator);

// The options dialog's check on OK: a configured folder that does not exist
// is created. Returns the translated message when that fails, else empty.
QString CheckConfiguredTempFolder(const QString& tempPath, const Translator& translator);

}  // namespace quarin::reports
