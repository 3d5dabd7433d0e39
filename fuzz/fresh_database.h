#pragma once

#include <SQLiteCpp/Statement.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/connection.h"
#include "records/measurement_sink.h"

namespace quarin::fuzz {

// One empty main database made once per run; every input gets a fresh copy
// of it at the returned path (beside the empty one).
inline QString FreshDatabaseCopy() {
    static QTemporaryDir folder;
    static const QString empty = [] {
        const QString file = folder.filePath(QStringLiteral("empty.abs"));
        db::Connection::Create(file, db::DatabaseKind::Main);
        return file;
    }();
    const QString path = empty + QStringLiteral(".run");
    QFile::remove(path);
    if (!QFile::copy(empty, path))
        __builtin_trap();
    return path;
}

// A fresh copy of the empty main database, open for one input and removed
// again when the input is done.
class FreshDatabase {
public:
    FreshDatabase()
        : path_(FreshDatabaseCopy()),
          database_(db::Connection::Open(path_, db::DatabaseKind::Main)) {}
    ~FreshDatabase() {
        database_.reset();
        QFile::remove(path_);
    }
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    const QString& Path() const { return path_; }
    db::Connection& Connection() { return *database_; }

private:
    QString path_;
    std::unique_ptr<db::Connection> database_;
};

// How many of the measurements a sink took it reported committed.
inline std::int64_t CommittedCount(const std::vector<records::SinkOutcome>& outcomes) {
    std::int64_t committed = 0;
    for (const records::SinkOutcome& outcome : outcomes)
        committed += outcome.committed ? 1 : 0;
    return committed;
}

// What any run may leave in the database: exactly the measurements it says
// it stored, and no value row without its measurement.
inline void TrapUnlessWholeMeasurements(db::Connection& database, std::int64_t measurements) {
    SQLite::Statement stored(database.Raw(), "SELECT COUNT(*) FROM \"messung\"");
    if (!stored.executeStep() || stored.getColumn(0).getInt64() != measurements)
        __builtin_trap();
    SQLite::Statement orphans(database.Raw(),
                              "SELECT COUNT(*) FROM \"messwert\" WHERE \"MID\" NOT IN "
                              "(SELECT \"MID\" FROM \"messung\")");
    if (!orphans.executeStep() || orphans.getColumn(0).getInt64() != 0)
        __builtin_trap();
}

}  // namespace quarin::fuzz
