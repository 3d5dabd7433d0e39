#include "db/predecessor_tool_file.h"

#include <SQLiteCpp/Statement.h>

#include <QFileInfo>

#include "db/db_error.h"
#include "db/sql_values.h"

namespace quarin::db {
namespace {

const Value kNull;

// The table as the file spells it; its own letter case may differ.
QString Spelled(const QStringList& tables, QStringView name) {
    for (const QString& table : tables) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    return QString();
}

}  // namespace

const Value& ForeignRecord::Get(QStringView name) const {
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return values_[static_cast<std::size_t>(i)];
    }
    return kNull;
}

std::unique_ptr<PredecessorToolFile> PredecessorToolFile::Open(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw CannotConnect(QStringLiteral("Database file %1 not found").arg(path));
    std::unique_ptr<SQLite::Database> database;
    QStringList tables;
    try {
        database = std::make_unique<SQLite::Database>(
            QFileInfo(path).absoluteFilePath().toUtf8().toStdString(), SQLite::OPEN_READONLY);
        database->setBusyTimeout(1000);
        SQLite::Statement list(*database, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (list.executeStep())
            tables << QString::fromUtf8(list.getColumn(0).getText());
    } catch (const SQLite::Exception& e) {
        throw CannotConnect(
            QStringLiteral("Cannot open database %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
    for (const char16_t* required : {u"Anlagen", u"messung", u"messwert"}) {
        if (Spelled(tables, required).isEmpty()) {
            throw CannotConnect(QStringLiteral("%1 is not a database of RqTools or TD6Tools (table "
                                               "%2 missing)")
                                    .arg(path, QString::fromUtf16(required)));
        }
    }
    return std::unique_ptr<PredecessorToolFile>(
        new PredecessorToolFile(std::move(database), std::move(tables)));
}

bool PredecessorToolFile::HasTable(QStringView name) const {
    return !Spelled(tables_, name).isEmpty();
}

std::vector<ForeignRecord> PredecessorToolFile::Query(const QString& sql,
                                                      const std::vector<Value>& arguments) {
    return detail::Guarded([&] {
        SQLite::Statement query(*database_, sql.toStdString());
        for (std::size_t i = 0; i < arguments.size(); ++i)
            detail::BindValue(query, static_cast<int>(i + 1), arguments[i]);
        std::vector<ForeignRecord> rows;
        QStringList names;
        for (int c = 0; c < query.getColumnCount(); ++c)
            names << QString::fromUtf8(query.getColumnName(c));
        while (query.executeStep()) {
            std::vector<Value> values;
            values.reserve(static_cast<std::size_t>(names.size()));
            for (int c = 0; c < query.getColumnCount(); ++c)
                values.push_back(detail::ColumnValue(query.getColumn(c)));
            rows.emplace_back(names, std::move(values));
        }
        return rows;
    });
}

std::vector<ForeignRecord> PredecessorToolFile::Customers() {
    return Query(QStringLiteral("SELECT * FROM %1 ORDER BY \"KndNr\", rowid")
                     .arg(QuoteIdentifier(Spelled(tables_, u"Anlagen"))),
                 {});
}

std::vector<ForeignRecord> PredecessorToolFile::Measurements(
    QStringView table, const std::optional<QString>& customerNumber) {
    if (table.compare(u"messung", Qt::CaseInsensitive) != 0 &&
        table.compare(u"archiv", Qt::CaseInsensitive) != 0)
        return {};
    const QString spelled = Spelled(tables_, table);
    if (spelled.isEmpty())
        return {};
    if (customerNumber) {
        return Query(QStringLiteral("SELECT * FROM %1 WHERE \"KndNr\" = ?1 ORDER BY rowid")
                         .arg(QuoteIdentifier(spelled)),
                     {Value(*customerNumber)});
    }
    return Query(
        QStringLiteral("SELECT * FROM %1 ORDER BY \"KndNr\", rowid").arg(QuoteIdentifier(spelled)),
        {});
}

std::vector<ForeignRecord> PredecessorToolFile::Values(std::int64_t measurementId) {
    return Query(QStringLiteral("SELECT * FROM %1 WHERE \"MasterID\" = ?1 ORDER BY \"Nr\", rowid")
                     .arg(QuoteIdentifier(Spelled(tables_, u"messwert"))),
                 {Value(measurementId)});
}

std::optional<ForeignRecord> PredecessorToolFile::HeatingCheck(std::int64_t measurementId) {
    const QString spelled = Spelled(tables_, u"Hcheck");
    if (spelled.isEmpty())
        return std::nullopt;
    std::vector<ForeignRecord> rows =
        Query(QStringLiteral("SELECT * FROM %1 WHERE \"id\" = ?1 ORDER BY rowid LIMIT 1")
                  .arg(QuoteIdentifier(spelled)),
              {Value(measurementId)});
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

}  // namespace quarin::db
