/*
 * Opens and creates SQLite database files, and hands out prepared statements and schema
 * information for an open one. Open validates a file before any Connection object exists, and the
 * constructor takes over the handle that passed. Both Prepare overloads look in a hash of
 * statement slots and compile only on a miss; the busy flag, which lease and cache share through
 * the slot, decides between the cached statement and a private copy. PhysicalFields remembers
 * column lists until Execute drops them, so schema changes have to go through Execute.
 */
#include "db/connection.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "db/db_error.h"
#include "db/search_function.h"
#include "db/sql_values.h"

namespace quarin::db {
namespace {

// A single-user program: a lock held by another program is waited for only
// briefly before the operation fails with the engine's message.
constexpr int kBusyTimeoutMs = 1000;

// SQLite expects file names in UTF-8, whatever encoding the system uses for its own.
std::string FileName(const QString& path) {
    return path.toUtf8().toStdString();
}

QStringList QueryNames(SQLite::Database& database, const char* sql, const QString& argument) {
    SQLite::Statement query(database, sql);
    // A null argument means the SQL has no parameter; an empty but non-null one is still bound.
    if (!argument.isNull())
        query.bind(1, argument.toStdString());
    QStringList names;
    while (query.executeStep())
        names << QString::fromUtf8(query.getColumn(0).getText());
    return names;
}

QString KindName(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::Main:
            return QStringLiteral("main");
        case DatabaseKind::System:
            return QStringLiteral("system");
        case DatabaseKind::Language:
            return QStringLiteral("language");
    }
    return QString();
}

}  // namespace

StatementLease::~StatementLease() {
    // A lease that was moved from has no slot and must not release the one its successor holds.
    if (!slot_)
        return;
    // A loop left early leaves the statement in mid-read; the reset ends that read, so an idle
    // cached statement keeps no lock. tryReset returns its error instead of throwing, as a
    // destructor needs.
    slot_->statement->tryReset();
    try {
        slot_->statement->clearBindings();
    } catch (const SQLite::Exception&) {
        // Clearing bindings fails only on a finalised statement; nothing to keep.
    }
    // Cleared last, so the slot becomes available only after its old bindings are gone.
    slot_->busy = false;
}

Connection::Connection(QString path, DatabaseKind kind, bool readOnly,
                       std::unique_ptr<SQLite::Database> database)
    : path_(std::move(path)), kind_(kind), readOnly_(readOnly), database_(std::move(database)) {
    // SQLite keeps custom functions per handle, so each connection has to register its own.
    RegisterSearchFunction(*database_);
}

// Clearing the hashes drops only their share of a slot. A lease still alive would keep its
// statement, so leases must end before the connection does.
Connection::~Connection() {
    // Statements must be finalised before the database handle closes.
    cache_.clear();
    keyed_.clear();
}

std::unique_ptr<Connection> Connection::Open(const QString& path, DatabaseKind kind,
                                             bool readOnly) {
    const QFileInfo info(path);
    if (!info.isFile())
        throw CannotConnect(QStringLiteral("Database file %1 not found").arg(path));
    std::unique_ptr<SQLite::Database> database;
    QStringList tables;
    try {
        // Never SQLITE_OPEN_CREATE: opening must not leave a new file behind.
        database = std::make_unique<SQLite::Database>(
            FileName(info.absoluteFilePath()),
            (readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE) | SQLite::OPEN_URI);
        // Set before the first read, so that a short lock by another program does not already fail
        // the opening.
        database->setBusyTimeout(kBusyTimeoutMs);
        // A file that is not SQLite fails here, on the first read of its schema.
        tables =
            QueryNames(*database, "SELECT name FROM sqlite_master WHERE type = 'table'", QString());
        if (!readOnly)
            database->exec("PRAGMA journal_mode = DELETE");
    } catch (const SQLite::Exception& e) {
        throw CannotConnect(
            QStringLiteral("Cannot open database %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
    for (const TableDef& table : SchemaTables(kind)) {
        // Names are compared without letter case, as SQLite does; a missing table that
        // IsLaterTable accepts does not make the file foreign.
        if (!tables.contains(table.Name(), Qt::CaseInsensitive) &&
            !IsLaterTable(kind, table.Name())) {
            throw CannotConnect(QStringLiteral("%1 is not a %2 database of this program (table %3 "
                                               "missing)")
                                    .arg(path, KindName(kind), table.Name()));
        }
    }
    // Asked to open a write-protected file for writing, SQLite may fall back to reading only, so
    // the handle is asked what it really got.
    const bool actuallyReadOnly =
        readOnly || sqlite3_db_readonly(database->getHandle(), "main") == 1;
    return std::unique_ptr<Connection>(
        new Connection(info.absoluteFilePath(), kind, actuallyReadOnly, std::move(database)));
}

void Connection::Create(const QString& path, DatabaseKind kind) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("The file %1 exists already").arg(path));
    // Built under a temporary name, so a failure never leaves a half database
    // under the real one.
    const QString partial = path + QStringLiteral(".part");
    // A leftover from an interrupted run would otherwise be opened as it is, and creating its
    // tables again would fail.
    QFile::remove(partial);
    try {
        SQLite::Database database(FileName(partial), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        database.exec("PRAGMA journal_mode = DELETE");
        database.exec("BEGIN");
        for (const TableDef& table : SchemaTables(kind)) {
            database.exec(CreateTableSql(table).toStdString());
            for (const IndexDef& index : table.Indexes())
                database.exec(CreateIndexSql(table, index).toStdString());
        }
        database.exec("COMMIT");
    } catch (const SQLite::Exception& e) {
        // The database object lives inside the try block, so its handle is already closed when the
        // files are removed here.
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw DbError(
            QStringLiteral("Cannot create database %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
    // QFile::rename does not overwrite, so a file that has appeared under the real name since the
    // check above is kept and the call fails.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("Cannot create database %1").arg(path));
    }
}

QStringList Connection::ListTables() const {
    return detail::Guarded([&] {
        // An underscore in LIKE matches any character, so it is escaped: sqlite_sequence is left
        // out, while a table named sqliteX would be listed.
        return QueryNames(*database_,
                          "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                          "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                          QString());
    });
}

bool Connection::TableExists(QStringView table) const {
    return ListTables().contains(table.toString(), Qt::CaseInsensitive);
}

QStringList Connection::PhysicalFields(QStringView table) const {
    // Folding the name lets "Messung" and "messung" share one cache entry.
    const QString key = table.toString().toCaseFolded();
    const auto cached = columns_.constFind(key);
    if (cached != columns_.constEnd())
        return cached.value();
    QStringList fields = detail::Guarded([&] {
        return QueryNames(*database_, "SELECT name FROM pragma_table_info(?1) ORDER BY cid",
                          table.toString());
    });
    // Only a table that exists is remembered; it may still be created later.
    if (!fields.isEmpty())
        columns_.insert(key, fields);
    return fields;
}

bool Connection::FieldExists(QStringView table, QStringView field) const {
    return PhysicalFields(table).contains(field.toString(), Qt::CaseInsensitive);
}

QStringList Connection::IndexNames(QStringView table) const {
    // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite adds itself
    // for UNIQUE and PRIMARY KEY.
    const QStringList physical = detail::Guarded([&] {
        return QueryNames(*database_,
                          "SELECT name FROM pragma_index_list(?1) WHERE origin = 'c' ORDER BY seq",
                          table.toString());
    });
    // For table Id the prefix is "ix_Id_", so "ix_Id_Name" is reported as "Name"; an index named
    // otherwise keeps its full name.
    const QString prefix = QStringLiteral("ix_") + table.toString() + u'_';
    QStringList logical;
    for (const QString& name : physical) {
        logical << (name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()) : name);
    }
    return logical;
}

bool Connection::IndexExists(QStringView table, QStringView logicalName) const {
    return IndexNames(table).contains(logicalName.toString(), Qt::CaseInsensitive);
}

void Connection::Execute(const QString& sql) {
    detail::Guarded([&] { database_->exec(sql.toStdString()); });
    // A schema change may have added columns; read them again when asked.
    columns_.clear();
}

namespace {

std::shared_ptr<detail::StatementSlot> NewSlot(SQLite::Database& database, const QString& sql) {
    auto slot = std::make_shared<detail::StatementSlot>();
    slot->statement = detail::Guarded(
        [&] { return std::make_unique<SQLite::Statement>(database, sql.toStdString()); });
    return slot;
}

}  // namespace

// A private copy is never put in a cache, so it is freed with its lease, and the cached slot stays
// busy for the outer loop.
std::shared_ptr<detail::StatementSlot> Connection::Lease(
    std::shared_ptr<detail::StatementSlot> slot, const QString& sql) {
    // The cached one is in use by an enclosing loop: a private copy.
    if (slot->busy)
        slot = NewSlot(*database_, sql);
    slot->busy = true;
    return slot;
}

StatementLease Connection::Prepare(const QString& sql) {
    auto found = cache_.find(sql);
    // NewSlot runs before the insertion, so SQL that does not compile leaves no entry behind.
    if (found == cache_.end())
        found = cache_.insert(sql, NewSlot(*database_, sql));
    return StatementLease(Lease(found.value(), sql));
}

// A known key returns its statement without calling build, so a key must stand for exactly one SQL
// text.
StatementLease Connection::Prepare(const QByteArray& key, const std::function<QString()>& build) {
    auto found = keyed_.find(key);
    if (found == keyed_.end())
        found = keyed_.insert(key, NewSlot(*database_, build()));
    const std::shared_ptr<detail::StatementSlot>& slot = found.value();
    if (!slot->busy) {
        slot->busy = true;
        return StatementLease(slot);
    }
    // The copy takes its text from the cached statement, so build is not run again even for nested
    // use.
    return StatementLease(Lease(slot, QString::fromStdString(slot->statement->getQuery())));
}

bool Connection::CanLockExclusively() {
    if (transactionDepth_ > 0)
        return true;  // the lock is ours already
    // Without a timeout, BEGIN EXCLUSIVE fails at once when the file is locked, instead of
    // waiting.
    database_->setBusyTimeout(0);
    bool locked = false;
    try {
        database_->exec("BEGIN EXCLUSIVE");
        locked = true;
        database_->exec("ROLLBACK");
    } catch (const SQLite::Exception&) {
        if (locked)
            database_->tryExec("ROLLBACK");
    }
    // Reached on success and on a SQLite error alike, because the catch above swallows the
    // exception; later operations wait for locks again.
    database_->setBusyTimeout(kBusyTimeoutMs);
    return locked;
}

}  // namespace quarin::db
