/*
 * Builds the version text and the detail lines of the information window from the configuration,
 * with the labels translated through Services.
 */
#include "shell/program_info.h"

#include "base/services.h"
#include "shell/global_config.h"

namespace quarin {

QString ProgramVersionText(const GlobalConfig& config) {
    return config.TD6Edition ? config.ProgramVersion + QStringLiteral(" TD6 Edition")
                             : config.ProgramVersion;
}

QStringList ProgramInfoLines(const GlobalConfig& config, const Services& services) {
    constexpr int kLabelWidth = 20;
    // The lines come out in the order of this array, so moving a pair moves its line in the
    // window.
    const std::pair<const char16_t*, QString> lines[] = {
        {u"@VERSION", config.ProgramVersion},
        {u"@PROGRAMFOLDER", config.ProgramFolder},
        {u"@LANGUAGEDATABASE", config.LanguageDatabasePath},
        {u"@SYSDATABASE", config.SystemDatabasePath},
        {u"@DATABASE", config.MainDatabasePath},
        {u"@PICSFOLDER", config.PicturesFolder},
        {u"@IMPORTBAKFOLDER", config.ImportBackupFolder},
    };
    QStringList out;
    // leftJustified pads but does not cut: a translated label of 20 or more characters stays whole
    // and its value follows with no blank between.
    for (const auto& [key, value] : lines)
        out << services.Text(u"FormAbout", key).leftJustified(kLabelWidth, u' ') + value;
    return out;
}

}  // namespace quarin
