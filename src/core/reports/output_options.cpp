/*
 * Carries the output options between OutputSettings and the user settings, and prepares the folder
 * for temporary PDF files. Reading and writing share the same key constants, so a value is looked
 * up where it was stored. Typed read helpers take their fallbacks from a default-built
 * OutputSettings, while writing goes through one helper and ends with a single Sync. The folder
 * functions report failure as a translated message, built from TextOr for the wording and
 * FillInText for the folder name.
 */
#include "reports/output_options.h"

#include <QDir>
#include <QVariant>
#include <algorithm>

#include "base/text_helpers.h"
#include "base/translator.h"
#include "shell/folders.h"
#include "shell/user_settings.h"

namespace quarin::reports {
namespace {

// Section and key of every option, in one place.
struct Key {
    const char* section;
    const char* name;
};
constexpr Key kUserName{"OPTION", "Username"};
constexpr Key kTempPath{"OPTION", "TempPfad"};
constexpr Key kSender{"EMAIL", "Absender"};
constexpr Key kGreeting{"EMAIL", "Gruss"};
// Written as "Resolution" and read as "RESOLUTION" by the Windows program,
// which the case-blind registry made one value. Our settings file is
// case-sensitive, so one spelling serves both ways.
constexpr Key kResolution{"PDF", "RESOLUTION"};
constexpr Key kExportType{"EXPORT", "EXPORTTYPE"};
constexpr Key kExportTarget{"EXPORT", "EXPORTZIEL"};
constexpr Key kPrinterDialog{"PRINTER", "Dialog"};
constexpr Key kOffsetLeft{"PRINTER", "OFFSETLEFT"};
constexpr Key kOffsetTop{"PRINTER", "OFFSETTOP"};
constexpr Key kPdfProgram{"ACTION", "ACROBATEXE"};
constexpr Key kPdfParameters{"ACTION", "ACROBATParameter"};

// These limits apply where the resolution is used, not where it is read, so the options keep the
// number as stored.
constexpr int kMinResolution = 50;
constexpr int kMaxResolution = 1200;

// Section and name joined by a slash, for example "OPTION/TempPfad", which gives each section its
// own sub-group.
QString Path(const Key& key) {
    return QString::fromLatin1(key.section) + u'/' + QString::fromLatin1(key.name);
}

const QString& Group() {
    static const QString group = QString::fromLatin1(kOutputSettingsGroup);
    return group;
}

QString ReadText(const UserSettings& settings, const Key& key, const QString& fallback) {
    return settings.Value(Group(), Path(key), fallback).toString();
}

// A missing or blank entry gives the fallback. Parsed numbers are limited while still 64 bits
// wide, so 5000000000 becomes 1000000 instead of wrapping when narrowed to int.
int ReadInt(const UserSettings& settings, const Key& key, int fallback) {
    if (!settings.Contains(Group(), Path(key)))
        return fallback;
    const QString text = settings.Value(Group(), Path(key)).toString();
    if (TrimBlanks(text).isEmpty())
        return fallback;
    const std::int64_t value = ParseIntLenient(text);
    return static_cast<int>(std::clamp<std::int64_t>(value, -1000000, 1000000));
}

double ReadDouble(const UserSettings& settings, const Key& key, double fallback) {
    if (!settings.Contains(Group(), Path(key)))
        return fallback;
    return ParseFloatLenient(settings.Value(Group(), Path(key)).toString());
}

// Case and surrounding blanks do not matter, and both the words and the digits 1 and 0 are
// understood. Other text, an empty entry included, gives the fallback rather than counting as
// false.
bool ReadBool(const UserSettings& settings, const Key& key, bool fallback) {
    if (!settings.Contains(Group(), Path(key)))
        return fallback;
    const QString text = settings.Value(Group(), Path(key)).toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

void Write(UserSettings& settings, const Key& key, const QVariant& value) {
    settings.SetValue(Group(), Path(key), value);
}

}  // namespace

// A lookup without a row is recognised by the answer being equal to the key, so a row whose text
// is its own key also yields the German text.
QString TextOr(const Translator& translator, const char* window, const char* key,
               const char* german) {
    const QString keyText = QString::fromLatin1(key);
    const QString text = translator.GetText(QString::fromLatin1(window), keyText);
    return text == keyText ? QString::fromUtf8(german) : text;
}

QString FillInText(const QString& text, const QString& value) {
    // The marker is tested first because arg() on a text without one drops the value and only logs
    // a warning.
    if (text.contains(QStringLiteral("%1")))
        return text.arg(value);
    return text + u' ' + value;
}

OutputSettings ReadOutputSettings(const UserSettings& settings) {
    // The fallbacks come from the member initialisers of the struct, so a changed default there
    // takes effect here without a second edit.
    const OutputSettings defaults;
    OutputSettings options;
    options.userName = ReadText(settings, kUserName, defaults.userName);
    options.tempPath = ReadText(settings, kTempPath, defaults.tempPath);
    options.sender = ReadText(settings, kSender, defaults.sender);
    options.greeting = ReadText(settings, kGreeting, defaults.greeting);
    options.resolution = ReadInt(settings, kResolution, defaults.resolution);
    options.exportType = ReadInt(settings, kExportType, defaults.exportType);
    options.exportTarget = ReadInt(settings, kExportTarget, defaults.exportTarget);
    options.printerDialog = ReadBool(settings, kPrinterDialog, defaults.printerDialog);
    options.offsetLeft = ReadDouble(settings, kOffsetLeft, defaults.offsetLeft);
    options.offsetTop = ReadDouble(settings, kOffsetTop, defaults.offsetTop);
    options.pdfProgram = ReadText(settings, kPdfProgram, defaults.pdfProgram);
    options.pdfProgramParameters =
        ReadText(settings, kPdfParameters, defaults.pdfProgramParameters);
    return options;
}

void WriteOutputSettings(UserSettings& settings, const OutputSettings& options) {
    Write(settings, kUserName, options.userName);
    Write(settings, kTempPath, options.tempPath);
    Write(settings, kSender, options.sender);
    Write(settings, kGreeting, options.greeting);
    Write(settings, kResolution, options.resolution);
    Write(settings, kExportType, options.exportType);
    Write(settings, kExportTarget, options.exportTarget);
    Write(settings, kPrinterDialog, options.printerDialog);
    // Plain C-locale text, so the value reads back the same in any locale.
    Write(settings, kOffsetLeft, QString::number(options.offsetLeft, 'g', 15));
    // Fifteen significant digits keep short decimals short: 0.1 is stored as "0.1", where
    // seventeen would give "0.10000000000000001".
    Write(settings, kOffsetTop, QString::number(options.offsetTop, 'g', 15));
    Write(settings, kPdfProgram, options.pdfProgram);
    Write(settings, kPdfParameters, options.pdfProgramParameters);
    settings.Sync();
}

// Zero and negative settings mean the default, not the lower limit. Other values are pulled into
// the range: 30 becomes 50, 300 stays and 5000 becomes 1200.
int EffectivePdfResolution(const OutputSettings& options) {
    if (options.resolution <= 0)
        return kDefaultPdfResolution;
    return std::clamp(options.resolution, kMinResolution, kMaxResolution);
}

// A configured folder takes precedence, and when it cannot be created there is no retry with the
// program's own folder. The result holds either a folder or a message, not both.
OutputTempFolder ResolveOutputTempFolder(const OutputSettings& options,
                                         const QString& programTempFolder,
                                         const Translator& translator) {
    OutputTempFolder result;
    const bool configured = !TrimBlanks(options.tempPath).isEmpty();
    const QString folder =
        configured ? options.tempPath : JoinPath(programTempFolder, QStringLiteral("PAGEBOX"));
    // With neither folder given nothing is created, because the sub-folder would have no parent to
    // go under.
    if (!programTempFolder.isEmpty() || configured) {
        if (QDir().mkpath(folder) && QDir(folder).exists()) {
            // The absolute path keeps the result valid if the working directory changes later, and
            // the trailing separator lets a file name be appended directly.
            result.folder = WithTrailingSeparator(QDir(folder).absolutePath());
            return result;
        }
    }
    // Only the message for a configured folder names it.
    result.message =
        configured ? FillInText(TextOr(translator, kOutputWindowName, "@TEMPPFADNICHTANLEGBAR",
                                       "Temppfad %1 kann nicht angelegt werden !"),
                                folder)
                   : TextOr(translator, kOutputWindowName, "@TEMPPFADSTANDARDNICHTANLEGBAR",
                            "Temppfad kann nicht angelegt werden !");
    return result;
}

// A blank path passes because it selects the program's own folder. Otherwise the check has a side
// effect: mkpath creates the folder together with any missing parents.
QString CheckConfiguredTempFolder(const QString& tempPath, const Translator& translator) {
    if (TrimBlanks(tempPath).isEmpty() || QDir(tempPath).exists())
        return QString();
    if (QDir().mkpath(tempPath))
        return QString();
    return FillInText(TextOr(translator, kOutputOptionsWindowName, "@PFADNICHTANLEGBAR",
                             "%1 kann nicht angelegt werden !"),
                      tempPath);
}

}  // namespace quarin::reports
