#pragma once

#include <QString>

namespace quarin::db {

// Writes a new main database at `targetPath` from the shipped empty one
// (`initialPath`), creating the missing folders. Refuses an existing target.
// The copy is checked before it takes its name. Raises DbError.
void CreateMainDatabaseFrom(const QString& initialPath, const QString& targetPath);

struct MoveFolders {
    QString picturesFolder;      // the measurement pictures ("*.jpg")
    QString importBackupFolder;  // the imported files kept
};

// "Hierhin verschieben": copies the main database into `targetFolder`
// (replacing a file of that name there), and its pictures and imported files
// into the target's "pics" and "ImportBak". The files in the old folder stay.
// Returns the new database path. Raises DbError; the database copy is the
// last step, so a failure never leaves a database that lacks its pictures
// looking complete.
QString MoveMainDatabase(const QString& mainPath, const MoveFolders& from,
                         const QString& targetFolder);

}  // namespace quarin::db
