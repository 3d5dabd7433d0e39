#include "db/database_copy.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

#include "db/database_check.h"
#include "db/db_error.h"

namespace quarin::db {
namespace {

// A writer on the source holds its lock only for the length of one
// transaction; the backup waits for it this long before it gives up.
constexpr int kLockWaitMs = 10000;
constexpr int kRetryPauseMs = 20;

// One sqlite3 handle closed on every path out.
class Handle {
public:
    Handle(const QString& path, int flags) {
        const int rc =
            sqlite3_open_v2(path.toUtf8().constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                        : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(QStringLiteral("Cannot open %1: %2").arg(path, message));
        }
        sqlite3_busy_timeout(db_, kLockWaitMs);
    }
    ~Handle() { sqlite3_close(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* Get() const { return db_; }
    QString Error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

private:
    sqlite3* db_ = nullptr;
};

void RemovePartial(const QString& partial) {
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
}

// Copies everything of `source` into the new file `partial`.
void OnlineBackup(const QString& sourcePath, const QString& partial) {
    const Handle source(sourcePath, SQLITE_OPEN_READONLY);
    const Handle target(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(target.Get(), "main", source.Get(), "main");
    if (!backup)
        throw DbError(QStringLiteral("Cannot copy %1: %2").arg(sourcePath, target.Error()));
    // All pages in one step: the copy is a snapshot taken under one read
    // lock, so a writer on the source cannot make it start over.
    int rc = SQLITE_OK;
    int waited = 0;
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= kLockWaitMs)
            break;
        QThread::msleep(kRetryPauseMs);
        waited += kRetryPauseMs;
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        throw DbError(QStringLiteral("Cannot copy %1: %2")
                          .arg(sourcePath, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    // The program's databases keep journal mode DELETE, so the copy is one
    // complete file once it is closed.
    sqlite3_exec(target.Get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
}

void RequireSound(const QString& partial, const QString& shownPath, DatabaseKind kind) {
    const DatabaseCheck check = CheckDatabase(partial, kind);
    if (check.Usable())
        return;
    QString why = check.detail;
    if (check.verdict == CheckVerdict::MissingTables)
        why = QStringLiteral("tables missing: ") + check.missingTables.join(QStringLiteral(", "));
    else if (check.verdict == CheckVerdict::NotADatabase)
        why = QStringLiteral("not a database of this program");
    throw DbError(QStringLiteral("The copy of %1 is not usable (%2)").arg(shownPath, why));
}

// Replaces `target` by `partial` in one step, so there is never a moment
// without a complete file under the target's name.
void ReplaceFile(const QString& partial, const QString& target) {
    if (std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        RemovePartial(partial);
        throw DbError(QStringLiteral("Cannot write %1").arg(target));
    }
}

QString PartialName(const QString& target, const char* suffix) {
    return target + QString::fromLatin1(suffix);
}

}  // namespace

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

namespace {

// The online copy of `source` under a temporary name beside `target`
// (`suffix`), checked, then put in the target's place.
void CheckedCopy(const QString& source, const QString& target, const char* suffix,
                 DatabaseKind kind) {
    if (!QFileInfo(source).isFile())
        throw DbError(QStringLiteral("Database file %1 not found").arg(source));
    if (SameFile(source, target))
        throw DbError(QStringLiteral("%1 cannot be copied onto itself").arg(source));
    const QString partial = PartialName(target, suffix);
    RemovePartial(partial);
    try {
        OnlineBackup(source, partial);
        RequireSound(partial, source, kind);
    } catch (const DbError&) {
        RemovePartial(partial);
        throw;
    }
    QFile::setPermissions(
        partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ReplaceFile(partial, target);
}

}  // namespace

void CopyDatabaseFile(const QString& sourcePath, const QString& targetPath, DatabaseKind kind) {
    CheckedCopy(sourcePath, targetPath, ".part", kind);
}

void RestoreDatabaseFile(const QString& backupPath, const QString& mainPath, DatabaseKind kind) {
    // The backup is checked before anything is copied, and the copy again
    // before it replaces the main file.
    if (QFileInfo(backupPath).isFile() && !SameFile(backupPath, mainPath))
        RequireSound(backupPath, backupPath, kind);
    CheckedCopy(backupPath, mainPath, ".restore", kind);
    // A journal left behind by the replaced file belongs to it: applied to
    // the restored one it would damage it on the next open.
    QFile::remove(mainPath + QStringLiteral("-journal"));
}

QString ProposedBackupPath(const QString& mainPath, const QDateTime& now) {
    return mainPath.left(mainPath.size() - 4) + u'_' +
           now.toString(QStringLiteral("yyyyMMddhhmm")) + QStringLiteral(".abs");
}

bool IsBackupOf(const QString& backupPath, const QString& mainPath) {
    const QString base = QFileInfo(mainPath).completeBaseName();
    return !base.isEmpty() &&
           QFileInfo(backupPath).fileName().startsWith(base, Qt::CaseInsensitive);
}

}  // namespace quarin::db
