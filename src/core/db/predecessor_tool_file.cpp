/*
 * Reads the database file of an older tool without changing it and returns its rows as field names
 * with values. Open checks the file, then fills indexed copies of the lookup tables in the
 * connection's temporary database. Measurements, Values and HeatingCheck read those copies, while
 * Customers reads the file itself; all of them go through Query. The copies are a snapshot: what
 * another program writes to the file after Open does not show in them.
 */
#include "db/predecessor_tool_file.h"

#include <SQLiteCpp/Statement.h>

#include <QFileInfo>

#include "db/db_error.h"
#include "db/sql_values.h"

namespace quarin::db {
namespace {

// Get returns a reference, so the value for an absent field has to outlive the call.
const Value kNull;

// The stored order of a row, kept in the lookup copies below.
constexpr auto kRowColumn = "quarin_row";

// The tools' files have no index on the columns the takeover looks rows up
// by, and a read-only file cannot get one: every lookup would read the whole
// table. Indexed copies in the connection's temporary database make each
// lookup cheap; the file itself is never written.
struct Lookup {
    const char16_t* table;
    const char* key;  // index fields, the stored order last
};
// The stored order is appended when the index is built, so messwert is indexed by MasterID, Nr and
// quarin_row. That is the filter and the sort order used by Values, so SQLite can read the rows in
// order without sorting. A change to a key should go along with its query.
constexpr Lookup kLookups[] = {{u"messung", "\"KndNr\""},
                               {u"archiv", "\"KndNr\""},
                               {u"messwert", "\"MasterID\", \"Nr\""},
                               {u"Hcheck", "\"id\""}};

// Lower case makes the name independent of how the file or a caller spells the table: "Messung"
// and "messung" both give "lookup_messung".
QString LookupTable(QStringView table) {
    return QStringLiteral("lookup_") + table.toString().toLower();
}

// The schema prefix stays outside the quotes; quoted as a whole it would name a table with a dot
// in its name.
QString LookupName(QStringView table) {
    return QStringLiteral("temp.") + QuoteIdentifier(LookupTable(table));
}

// The table as the file spells it; its own letter case may differ.
QString Spelled(const QStringList& tables, QStringView name) {
    for (const QString& table : tables) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    // An empty result doubles as "no such table"; Open and HasTable rely on that.
    return QString();
}

}  // namespace

// A field the file does not have reads as a null Value, so callers cannot tell it from a field
// that is present but empty.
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
        // SQLite opens files lazily, so this first read is what exposes a file that is not a
        // database. It therefore belongs inside the try block.
        SQLite::Statement list(*database, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (list.executeStep())
            tables << QString::fromUtf8(list.getColumn(0).getText());
    } catch (const SQLite::Exception& e) {
        throw CannotConnect(
            QStringLiteral("Cannot open database %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
    // Only these three are required. "archiv" and "Hcheck" may be missing, and the methods that
    // read them check for that.
    for (const char16_t* required : {u"Anlagen", u"messung", u"messwert"}) {
        if (Spelled(tables, required).isEmpty()) {
            throw CannotConnect(QStringLiteral("%1 is not a database of RqTools or TD6Tools (table "
                                               "%2 missing)")
                                    .arg(path, QString::fromUtf16(required)));
        }
    }
    try {
        for (const Lookup& lookup : kLookups) {
            const QString spelled = Spelled(tables, lookup.table);
            if (spelled.isEmpty())
                continue;
            const QString name = LookupName(lookup.table);
            // The temporary database is writable although the file is opened read-only. rowid is
            // stored as an ordinary column because the copy numbers its rows anew.
            database->exec(QStringLiteral("CREATE TABLE %1 AS SELECT rowid AS %2, * FROM %3")
                               .arg(name, QString::fromLatin1(kRowColumn), QuoteIdentifier(spelled))
                               .toStdString());
            const QString table = LookupTable(lookup.table);
            // In CREATE INDEX the schema belongs to the index name, and the table after ON must be
            // unqualified; hence LookupTable here rather than LookupName.
            database->exec(QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3, %4)")
                               .arg(QuoteIdentifier(QStringLiteral("ix_") + table),
                                    QuoteIdentifier(table), QString::fromLatin1(lookup.key),
                                    QString::fromLatin1(kRowColumn))
                               .toStdString());
        }
    } catch (const SQLite::Exception& e) {
        throw CannotConnect(
            QStringLiteral("Cannot read database %1: %2").arg(path, QString::fromUtf8(e.what())));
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
        std::vector<int> columns;
        for (int c = 0; c < query.getColumnCount(); ++c) {
            const QString name = QString::fromUtf8(query.getColumnName(c));
            // The helper column is dropped, so records hold only fields of the file. names and
            // columns stay parallel: for quarin_row, MID, KndNr, columns becomes {1, 2}.
            if (name == QLatin1String(kRowColumn))
                continue;
            names << name;
            columns.push_back(c);
        }
        while (query.executeStep()) {
            std::vector<Value> values;
            values.reserve(columns.size());
            for (const int c : columns)
                values.push_back(detail::ColumnValue(query.getColumn(c)));
            rows.emplace_back(names, std::move(values));
        }
        return rows;
    });
}

// The whole table is read once, so no indexed copy is needed; rowid puts customers with equal
// numbers in stored order.
std::vector<ForeignRecord> PredecessorToolFile::Customers() {
    return Query(QStringLiteral("SELECT * FROM %1 ORDER BY \"KndNr\", rowid")
                     .arg(QuoteIdentifier(Spelled(tables_, u"Anlagen"))),
                 {});
}

std::vector<ForeignRecord> PredecessorToolFile::Measurements(
    QStringView table, const std::optional<QString>& customerNumber) {
    // The table name goes into the SQL text, and only these two have a lookup copy keyed by
    // "KndNr". Any other name gives an empty list, not an error.
    if (table.compare(u"messung", Qt::CaseInsensitive) != 0 &&
        table.compare(u"archiv", Qt::CaseInsensitive) != 0)
        return {};
    // Without the table there is no lookup copy either, and the query would fail.
    if (!HasTable(table))
        return {};
    if (customerNumber) {
        return Query(QStringLiteral("SELECT * FROM %1 WHERE \"KndNr\" = ?1 ORDER BY \"KndNr\", %2")
                         .arg(LookupName(table), QString::fromLatin1(kRowColumn)),
                     {Value(*customerNumber)});
    }
    return Query(QStringLiteral("SELECT * FROM %1 ORDER BY \"KndNr\", %2")
                     .arg(LookupName(table), QString::fromLatin1(kRowColumn)),
                 {});
}

// No table check is needed, as Open insists on "messwert". Rows with the same "Nr" keep their
// stored order: numbers 2, 1, 2 in rows 5, 6, 7 come back as rows 6, 5, 7.
std::vector<ForeignRecord> PredecessorToolFile::Values(std::int64_t measurementId) {
    return Query(QStringLiteral("SELECT * FROM %1 WHERE \"MasterID\" = ?1 ORDER BY \"MasterID\", "
                                "\"Nr\", %2")
                     .arg(LookupName(u"messwert"), QString::fromLatin1(kRowColumn)),
                 {Value(measurementId)});
}

std::optional<ForeignRecord> PredecessorToolFile::HeatingCheck(std::int64_t measurementId) {
    if (!HasTable(u"Hcheck"))
        return std::nullopt;
    // If several rows carry the same id, the one stored first is taken.
    std::vector<ForeignRecord> rows =
        Query(QStringLiteral("SELECT * FROM %1 WHERE \"id\" = ?1 ORDER BY \"id\", %2 LIMIT 1")
                  .arg(LookupName(u"Hcheck"), QString::fromLatin1(kRowColumn)),
              {Value(measurementId)});
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

}  // namespace quarin::db
