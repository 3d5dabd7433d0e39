#include "db/transaction.h"

#include <sqlite3.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/schema.h"
#include "db/sql_values.h"

namespace quarin::db {
namespace {

// Transaction control changes no schema, so it bypasses Execute and keeps
// the connection's column cache.
void Control(Connection& connection, const QString& sql) {
    detail::Guarded([&] { connection.Raw().exec(sql.toStdString()); });
}

}  // namespace

Transaction::Transaction(Connection& connection) : connection_(connection) {
    if (connection_.transactionDepth_ == 0) {
        // IMMEDIATE takes the write lock now, so a unit never fails half-way
        // for a lock another program took after it began.
        Control(connection_, connection_.IsReadOnly() ? QStringLiteral("BEGIN")
                                                      : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        savepoint_ = QStringLiteral("unit_%1").arg(++connection_.savepointCounter_);
        Control(connection_, QStringLiteral("SAVEPOINT ") + QuoteIdentifier(savepoint_));
    }
    ++connection_.transactionDepth_;
}

Transaction::~Transaction() {
    if (!active_)
        return;
    try {
        Rollback();
    } catch (const DbError&) {
        // Nothing more can be undone; the engine has already given up the unit.
    }
}

void Transaction::Commit() {
    if (!active_)
        throw DbError(QStringLiteral("The unit of work is no longer active"));
    if (savepoint_.isEmpty()) {
        Control(connection_, QStringLiteral("COMMIT"));
    } else {
        Control(connection_, QStringLiteral("RELEASE ") + QuoteIdentifier(savepoint_));
    }
    active_ = false;
    --connection_.transactionDepth_;
}

void Transaction::Rollback() {
    if (!active_)
        return;
    active_ = false;
    --connection_.transactionDepth_;
    // After some errors (a full disk, an interrupted statement) the engine
    // has already rolled the whole transaction back by itself.
    // A rolled-back unit may have held schema changes.
    connection_.columns_.clear();
    if (sqlite3_get_autocommit(connection_.Raw().getHandle()) != 0)
        return;
    if (savepoint_.isEmpty()) {
        Control(connection_, QStringLiteral("ROLLBACK"));
    } else {
        const QString name = QuoteIdentifier(savepoint_);
        Control(connection_, QStringLiteral("ROLLBACK TO ") + name);
        Control(connection_, QStringLiteral("RELEASE ") + name);
    }
}

}  // namespace quarin::db
