#pragma once

#include <QString>

namespace quarin {

// The installation's own values from config.ini in the program folder.
// Sections and keys are matched ignoring letter case, as the original INI
// reader did.
struct InstallationConfig {
    QString UpdateChannel = QStringLiteral("ZEL");  // [MASTER] INST
    // [LOGIN] SupervisorPassword: the protected form of the password that
    // lets "SUPERVISOR" log in; none is built in, empty means no supervisor.
    QString SupervisorPassword;
    // [FOLDERS] ProgramFiles: where predecessor tools are looked for.
    QString ProgramFilesFolder = QStringLiteral("/opt/");
    // [DATABASE] DeleteCode: the protected form of the five-digit code that
    // "Datenbank leeren" asks for; none is built in, empty means the windows
    // cannot empty the database.
    QString DeleteCode;
};

InstallationConfig ReadInstallationConfig(const QString& programFolder);

// One value of an INI file, section and key ignoring letter case; `fallback`
// when the file, the section or the key is missing.
QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& fallback = {});

}  // namespace quarin
