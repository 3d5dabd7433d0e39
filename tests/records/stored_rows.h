#pragma once

#include <SQLiteCpp/Statement.h>

#include <QString>
#include <vector>

#include "db/connection.h"
#include "db/table.h"

// What the read-out tests look at in a main database after a read-out.
namespace quarin::test {

inline std::vector<db::Record> StoredMeasurements(db::Connection& database) {
    db::Table messung(database, u"messung");
    return messung.All(messung.ByIndex(u"MID"));
}

// The engine's own check of the file: "ok" when tables and indexes agree.
inline QString IntegrityCheck(db::Connection& database) {
    SQLite::Statement check(database.Raw(), "PRAGMA integrity_check");
    return check.executeStep() ? QString::fromStdString(check.getColumn(0).getString()) : QString();
}

}  // namespace quarin::test
