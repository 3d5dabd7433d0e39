#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

#include "db/schema.h"

namespace quarin::db {

class Connection;

namespace detail {
struct StatementSlot {
    std::unique_ptr<SQLite::Statement> statement;
    bool busy = false;
};
}  // namespace detail

// A prepared statement borrowed from the connection's cache. While one lease
// holds a statement, a second request for the same SQL gets a fresh one, so
// nested loops over the same query never trample each other. The statement is
// reset and its bindings cleared when the lease ends.
class StatementLease {
public:
    StatementLease(StatementLease&& other) noexcept = default;
    StatementLease& operator=(StatementLease&&) = delete;
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    ~StatementLease();

    SQLite::Statement& operator*() const { return *slot_->statement; }
    SQLite::Statement* operator->() const { return slot_->statement.get(); }

private:
    friend class Connection;
    explicit StatementLease(std::shared_ptr<detail::StatementSlot> slot) : slot_(std::move(slot)) {}
    std::shared_ptr<detail::StatementSlot> slot_;
};

// One open database file. Opening never creates a file: a missing file, a
// file that is not SQLite, or one that lacks the tables of its kind is
// "cannot connect". Journal mode DELETE, so a closed database is one complete
// file that can be copied. All values go in as bound parameters; the SQL
// texts are fixed in the code or built from the schema.
class Connection {
public:
    // Raises CannotConnect.
    static std::unique_ptr<Connection> Open(const QString& path, DatabaseKind kind,
                                            bool readOnly = false);
    // Writes a new, empty database of `kind` from the schema. Refuses (DbError)
    // when the file exists; a half-written file is removed again.
    static void Create(const QString& path, DatabaseKind kind);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const { return path_; }
    DatabaseKind Kind() const { return kind_; }
    bool IsReadOnly() const { return readOnly_; }

    // Table names as stored, in creation order.
    QStringList ListTables() const;
    bool TableExists(QStringView table) const;
    // The columns the file's table really has (an old database may lack the
    // upgraded ones), in table order; empty for a missing table.
    QStringList PhysicalFields(QStringView table) const;
    bool FieldExists(QStringView table, QStringView field) const;
    // Whether the table has the index of that logical name, letter case ignored.
    bool IndexExists(QStringView table, QStringView logicalName) const;
    // The logical names of the table's indexes present in the file.
    QStringList IndexNames(QStringView table) const;

    // Runs a fixed statement that takes no values (schema changes,
    // transaction control). Raises DbError.
    void Execute(const QString& sql);
    StatementLease Prepare(const QString& sql);
    // The same, for SQL built from the schema: `key` names the statement
    // (table, operation, fields), and `build` makes its text only the first
    // time, so a hot loop never rebuilds it.
    StatementLease Prepare(const QByteArray& key, const std::function<QString()>& build);

    // Whether no other connection holds a lock on the file: takes an
    // exclusive lock without waiting and gives it back at once.
    bool CanLockExclusively();

    // Nesting depth of Transaction objects on this connection.
    int TransactionDepth() const { return transactionDepth_; }

    SQLite::Database& Raw() { return *database_; }

private:
    friend class Transaction;
    Connection(QString path, DatabaseKind kind, bool readOnly,
               std::unique_ptr<SQLite::Database> database);

    QString path_;
    DatabaseKind kind_;
    bool readOnly_;
    std::unique_ptr<SQLite::Database> database_;
    std::shared_ptr<detail::StatementSlot> Lease(std::shared_ptr<detail::StatementSlot> slot,
                                                 const QString& sql);

    QHash<QString, std::shared_ptr<detail::StatementSlot>> cache_;
    QHash<QByteArray, std::shared_ptr<detail::StatementSlot>> keyed_;
    mutable QHash<QString, QStringList> columns_;  // by folded table name
    int transactionDepth_ = 0;
    int savepointCounter_ = 0;
};

}  // namespace quarin::db
