#pragma once

#include <QDateTime>
#include <QString>

#include "db/schema.h"

namespace quarin::db {

// Copies a database file with the engine's online backup: the copy is one
// consistent state of the file even while this program or another holds it
// open and writes. The copy is written under a temporary name beside the
// target, checked, and only then takes the target's name; the target is
// never the source itself. Raises DbError, with the target as it was.
void CopyDatabaseFile(const QString& sourcePath, const QString& targetPath,
                      DatabaseKind kind = DatabaseKind::Main);

// Puts a backup in place of the main database file. The main database must
// be closed by the caller. The backup is copied to a temporary name beside
// the main file and checked there; only a sound copy replaces the main file,
// in one rename, so a failure leaves the previous database in place and
// usable. Raises DbError.
void RestoreDatabaseFile(const QString& backupPath, const QString& mainPath,
                         DatabaseKind kind = DatabaseKind::Main);

// The backup name proposed for a main database: its path without the
// extension's four characters, "_" and the time as yyyyMMddhhmm, ".abs".
QString ProposedBackupPath(const QString& mainPath, const QDateTime& now);

// Whether a file may be restored over the main database: its name must begin
// with the main file's name without its extension, letter case ignored, so
// the backup of another database is not restored by mistake.
bool IsBackupOf(const QString& backupPath, const QString& mainPath);

// Whether two paths name the same file (or, for a missing one, the same
// absolute path).
bool SameFile(const QString& a, const QString& b);

}  // namespace quarin::db
