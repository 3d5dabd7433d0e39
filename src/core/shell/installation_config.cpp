/*
 * Reads the installation's values from config.ini, one lookup per value, each opening the file
 * anew through QSettings. ReadInstallationConfig starts with a record of built-in defaults and
 * hands these in as fallbacks, so a missing key leaves its default in place.
 */
#include "shell/installation_config.h"

#include <QSettings>

#include "shell/folders.h"

namespace quarin {

QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& fallback) {
    QSettings ini(path, QSettings::IniFormat);
    // A matching section without the key does not end the search: another section whose name
    // differs only in letter case is still tried.
    for (const QString& group : ini.childGroups()) {
        if (group.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        ini.beginGroup(group);
        for (const QString& name : ini.childKeys()) {
            if (name.compare(key, Qt::CaseInsensitive) != 0)
                continue;
            // QSettings reads an unquoted comma as a list separator; the
            // files mean the text as written ("1.9,025").
            const QVariant value = ini.value(name);
            // The text 1.9,025 arrives as the list "1.9" and "025" and is joined again with the
            // comma.
            if (value.typeId() == QMetaType::QStringList)
                return value.toStringList().join(u',');
            return value.toString();
        }
        // Without this the next beginGroup would look inside the group just searched.
        ini.endGroup();
    }
    return fallback;
}

InstallationConfig ReadInstallationConfig(const QString& programFolder) {
    const QString path = JoinPath(programFolder, QStringLiteral("config.ini"));
    InstallationConfig out;
    out.UpdateChannel =
        ReadIniValue(path, QStringLiteral("MASTER"), QStringLiteral("INST"), out.UpdateChannel);
    out.SupervisorPassword =
        ReadIniValue(path, QStringLiteral("LOGIN"), QStringLiteral("SupervisorPassword"));
    out.ProgramFilesFolder = ReadIniValue(path, QStringLiteral("FOLDERS"),
                                          QStringLiteral("ProgramFiles"), out.ProgramFilesFolder);
    out.DeleteCode = ReadIniValue(path, QStringLiteral("DATABASE"), QStringLiteral("DeleteCode"));
    return out;
}

}  // namespace quarin
