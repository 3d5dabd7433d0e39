/*
 * Creates a main database from an initial file, and copies an existing one with its pictures and
 * imported files to another folder. Both routes make the folders first and leave the database
 * itself to CopyDatabaseFile as the last step. A failing step ends the work with a DbError; files
 * copied before it stay where they are.
 */
#include "db/database_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/database_copy.h"
#include "db/db_error.h"

namespace quarin::db {
namespace {

QString Join(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

void RequireFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("The folder %1 cannot be created").arg(folder));
}

// Copies the files of `from` that match `filter` into `to`, replacing.
void CopyFiles(const QString& from, const QStringList& filter, const QString& to) {
    // A source folder that is unset or missing is not an error: there is nothing to take along,
    // and the target folder stays as it is.
    if (from.isEmpty() || !QFileInfo(from).isDir())
        return;
    const QDir source(from);
    for (const QString& name : source.entryList(filter, QDir::Files)) {
        const QString target = Join(to, name);
        // When source and target are one file, the remove below would delete the source before it
        // could be copied.
        if (SameFile(source.filePath(name), target))
            continue;
        // QFile::copy refuses to overwrite, so an older file of that name has to go first.
        QFile::remove(target);
        if (!QFile::copy(source.filePath(name), target))
            throw DbError(QStringLiteral("Cannot copy %1 to %2").arg(source.filePath(name), to));
    }
}

}  // namespace

void CreateMainDatabaseFrom(const QString& initialPath, const QString& targetPath) {
    if (QFileInfo::exists(targetPath))
        throw DbError(QStringLiteral("The file %1 exists already").arg(targetPath));
    if (!QFileInfo(initialPath).isFile())
        throw DbError(QStringLiteral("The empty database %1 was not found").arg(initialPath));
    RequireFolder(QFileInfo(targetPath).absolutePath());
    CopyDatabaseFile(initialPath, targetPath);
}

QString MoveMainDatabase(const QString& mainPath, const MoveFolders& from,
                         const QString& targetFolder) {
    const QString target = Join(targetFolder, QFileInfo(mainPath).fileName());
    RequireFolder(targetFolder);
    const QString pictures = Join(targetFolder, QStringLiteral("pics"));
    const QString imports = Join(targetFolder, QStringLiteral("ImportBak"));
    RequireFolder(pictures);
    RequireFolder(imports);
    // Letter case of the extension varies on the files the instruments and
    // the cloud wrote.
    CopyFiles(from.picturesFolder, {QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, pictures);
    CopyFiles(from.importBackupFolder, {}, imports);
    CopyDatabaseFile(mainPath, target);
    return target;
}

}  // namespace quarin::db
