/*
 * Works out where the program's files live, creates the user's folders and puts the system and
 * language databases in place. `ResolveBaseFolders` comes first, because it fills `ProgramFolder`,
 * from which `ResolveFolders` copies the shipped databases. `ResolveFolders` then adds the user's
 * stored data path and sets the three database paths that are opened later. Both write into the
 * shared `GlobalConfig`. Paths are built with two helpers that accept folders with or without a
 * trailing separator.
 */
#include "shell/folders.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "shell/global_config.h"
#include "shell/installation_config.h"
#include "shell/private_temp_folder.h"
#include "shell/user_settings.h"

namespace quarin {
namespace {

// The test keeps an unset folder from reaching `mkpath`. Missing parent folders are created too,
// and the result is not examined.
void MakePath(const QString& folder) {
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

// Copies through a temporary name so that a half-copied database never
// replaces a good one.
void CopyReplacing(const QString& from, const QString& to) {
    const QString partial = to + QStringLiteral(".part");
    // A leftover from an interrupted run has to go, since `QFile::copy` does not overwrite.
    QFile::remove(partial);
    if (!QFile::copy(from, partial))
        return;
    // `QFile::copy` carries over the permissions of the source, so a copy of a read-only installed
    // file would be read-only as well.
    QFile::setPermissions(
        partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // `QFile::rename` refuses an existing target, hence the removal just before it.
    QFile::remove(to);
    QFile::rename(partial, to);
}

}  // namespace

// Puts exactly one separator at the joint: "/a//" and "/b" give "/a/b", "/" and "b" give "/b".
// With an empty folder the name comes back unchanged, including a leading slash.
QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    QString left = folder;
    // The size test keeps the root folder "/" from being stripped to nothing.
    while (left.size() > 1 && left.endsWith(u'/'))
        left.chop(1);
    QString right = name;
    while (right.startsWith(u'/'))
        right.remove(0, 1);
    if (left == QStringLiteral("/"))
        return left + right;
    return left + u'/' + right;
}

// "/a" and "/a//" both give "/a/". An empty folder stays empty; with a separator added it would
// turn into the root.
QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty())
        return folder;
    QString out = folder;
    while (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    if (out == QStringLiteral("/"))
        return out;
    return out + u'/';
}

// Tries three places in turn: the environment variable, the folder of the executable if it has a
// "sys" subfolder, then the installed layout. An executable in "/usr/bin" without "sys" gives
// "/usr/share/quarin/". The last place is returned without testing that it exists.
QString LocateProgramFolder() {
    const QString fromEnv =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUARIN_PROGRAM_DIR"));
    if (!fromEnv.isEmpty())
        return WithTrailingSeparator(QDir(fromEnv).absolutePath());
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(JoinPath(exeDir, QStringLiteral("sys"))).isDir())
        return WithTrailingSeparator(exeDir);
    const QString installed =
        QDir(JoinPath(exeDir, QStringLiteral("../share/quarin"))).absolutePath();
    return WithTrailingSeparator(installed);
}

QString EmptyMainDatabasePath(const QString& programFolder) {
    return JoinPath(JoinPath(programFolder, QStringLiteral("data")),
                    QString::fromLatin1(kEmptyMainDatabaseName));
}

void ResolveBaseFolders(GlobalConfig& config) {
    // A folder set beforehand is kept. This has to precede `ReadInstallationConfig`, which takes
    // the program folder as its argument.
    if (config.ProgramFolder.isEmpty())
        config.ProgramFolder = LocateProgramFolder();
    config.DocumentsFolder =
        WithTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    config.AppDataFolder = WithTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    config.ProgramFilesFolder =
        WithTrailingSeparator(ReadInstallationConfig(config.ProgramFolder).ProgramFilesFolder);

    // A private scratch folder per user: other users must not read imports
    // or the attachments waiting for the mail program, nor plant files there.
    const PrivateTempFolder temp = MakePrivateTempFolder(
        QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")), QDir::tempPath(), getuid());
    // A reason is only logged; the path that came with it is used all the same.
    if (!temp.reason.isEmpty())
        qWarning().noquote() << "Temporary folder:" << temp.reason;
    config.TempFolder = temp.path;
}

void ResolveFolders(GlobalConfig& config, const UserSettings& settings) {
    config.DocumentsFolder =
        WithTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    config.AppDataFolder = WithTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));

    const QString dataPath =
        settings.Value(QStringLiteral("db"), QStringLiteral("datapath")).toString();
    // The stored file name counts only together with a stored data path. With a path but no name,
    // the default name is used.
    if (!dataPath.isEmpty()) {
        config.DataFolder = WithTrailingSeparator(dataPath);
        config.DatabaseFileName =
            settings.Value(QStringLiteral("db"), QStringLiteral("filename")).toString();
        if (config.DatabaseFileName.isEmpty())
            config.DatabaseFileName = QString::fromLatin1(kMainDatabaseDefaultName);
    } else {
        config.DataFolder = config.AppDataFolder + QStringLiteral("zel/quarin/data/");
        config.DatabaseFileName = QString::fromLatin1(kMainDatabaseDefaultName);
    }
    // Has no trailing separator, unlike the other folders here, so names must be added with
    // `JoinPath`.
    config.SystemFolder = config.AppDataFolder + QStringLiteral("zel/quarin/sys");
    config.PicturesFolder = WithTrailingSeparator(config.DataFolder) + QStringLiteral("pics/");
    config.ImportBackupFolder =
        WithTrailingSeparator(config.DataFolder) + QStringLiteral("ImportBak/");

    MakePath(config.AppDataFolder + QStringLiteral("zel/quarin/"));
    MakePath(config.DataFolder);
    MakePath(config.SystemFolder);
    MakePath(config.PicturesFolder);
    MakePath(config.ImportBackupFolder);

    const QString shipped = JoinPath(config.ProgramFolder, QStringLiteral("sys"));
    for (const char* name : {kSystemDatabaseName, kLanguageDatabaseName}) {
        const QString from = JoinPath(shipped, QString::fromLatin1(name));
        const QString to = JoinPath(config.SystemFolder, QString::fromLatin1(name));
        // Without a shipped file the copy already in the system folder, if there is one, stays in
        // use.
        if (!QFileInfo::exists(from))
            continue;
        // In mode 1 the user's copy is replaced on each call; in other modes an existing copy is
        // left alone, even if it differs from the shipped file.
        if (config.ProgramMode == 1 || !QFileInfo::exists(to))
            CopyReplacing(from, to);
    }

    // Set last, from the final folders. Data folder "/d/" and file name "x.abs" give "/d/x.abs".
    config.MainDatabasePath = JoinPath(config.DataFolder, config.DatabaseFileName);
    config.SystemDatabasePath =
        JoinPath(config.SystemFolder, QString::fromLatin1(kSystemDatabaseName));
    config.LanguageDatabasePath =
        JoinPath(config.SystemFolder, QString::fromLatin1(kLanguageDatabaseName));
}

}  // namespace quarin
