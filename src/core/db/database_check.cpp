/*
 * Sorts a database file into one of the verdicts by checks that build on each other, the first
 * failure ending the run. The file must exist, be readable as SQLite, hold enough of the schema's
 * tables, then all of them, and pass the integrity check. SQLite errors inside the two try blocks
 * become verdicts, not exceptions.
 */
#include "db/database_check.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QFileInfo>
#include <memory>

#include "db/schema.h"

namespace quarin::db {
namespace {

std::int64_t CountRows(SQLite::Database& database, const QString& table) {
    // A table name cannot be a bound parameter, so it goes into the text as a quoted identifier.
    SQLite::Statement count(
        database,
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdentifier(table)).toStdString());
    count.executeStep();
    return count.getColumn(0).getInt64();
}

}  // namespace

DatabaseCheck CheckDatabase(const QString& path, DatabaseKind kind) {
    DatabaseCheck result;
    const QFileInfo info(path);
    if (!info.isFile()) {
        result.verdict = CheckVerdict::NotFound;
        return result;
    }
    std::unique_ptr<SQLite::Database> database;
    QStringList tables;
    try {
        database = std::make_unique<SQLite::Database>(
            info.absoluteFilePath().toUtf8().toStdString(), SQLite::OPEN_READONLY);
        database->setBusyTimeout(1000);
        SQLite::Statement list(*database, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (list.executeStep())
            tables << QString::fromUtf8(list.getColumn(0).getText());
    } catch (const SQLite::Exception& e) {
        result.verdict = CheckVerdict::NotADatabase;
        result.detail = QString::fromUtf8(e.what());
        return result;
    }

    int ours = 0;
    for (const TableDef& table : SchemaTables(kind)) {
        if (tables.contains(table.Name(), Qt::CaseInsensitive))
            ++ours;
        else
            result.missingTables << table.Name();
    }
    // Other programs of the trade (the predecessor tools) use some of the
    // same table names; a file is ours when it holds most of our tables.
    if (ours * 2 <= static_cast<int>(SchemaTables(kind).size())) {
        result.verdict = CheckVerdict::NotADatabase;
        // The list stays filled only for the MissingTables verdict.
        result.missingTables.clear();
        return result;
    }
    // Returning here keeps the counts below from failing on an absent table, which would be
    // reported as damage.
    if (!result.missingTables.isEmpty()) {
        result.verdict = CheckVerdict::MissingTables;
        return result;
    }

    try {
        SQLite::Statement integrity(*database, "PRAGMA integrity_check");
        QStringList problems;
        while (integrity.executeStep())
            problems << QString::fromUtf8(integrity.getColumn(0).getText());
        // A sound file yields the single row "ok"; otherwise the rows describe problems, and the
        // first becomes the detail.
        if (problems != QStringList{QStringLiteral("ok")}) {
            result.verdict = CheckVerdict::Damaged;
            result.detail = problems.value(0);
            return result;
        }
        // These tables are counted for the main database alone; for other kinds the counts stay 0.
        if (kind == DatabaseKind::Main) {
            result.installations = CountRows(*database, QStringLiteral("Anlagen"));
            result.customers = CountRows(*database, QStringLiteral("Kunden"));
            result.measurements = CountRows(*database, QStringLiteral("messung"));
        }
    } catch (const SQLite::Exception& e) {
        result.verdict = CheckVerdict::Damaged;
        result.detail = QString::fromUtf8(e.what());
        return result;
    }
    result.verdict = CheckVerdict::Healthy;
    return result;
}

}  // namespace quarin::db
