#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "db/schema.h"

namespace quarin::db {

enum class CheckVerdict {
    NotFound,       // no such file
    NotADatabase,   // not SQLite, or a database without most of our tables
    MissingTables,  // one of ours that lacks tables: the upgrade's error 1
    Damaged,        // the integrity check or a count failed
    Healthy,
};

struct DatabaseCheck {
    CheckVerdict verdict = CheckVerdict::NotFound;
    QStringList missingTables;  // MissingTables: in schema order
    QString detail;             // the engine's message, or the integrity check's first line
    std::int64_t installations = 0;
    std::int64_t customers = 0;
    std::int64_t measurements = 0;

    bool Usable() const { return verdict == CheckVerdict::Healthy; }
};

// Looks at a database file without changing it and without the lock a
// writer would need, so it can check the file the program holds open: it
// tells a foreign file from one of ours with tables missing, and runs the
// engine's integrity check and the row counts on a complete one.
DatabaseCheck CheckDatabase(const QString& path, DatabaseKind kind = DatabaseKind::Main);

}  // namespace quarin::db
