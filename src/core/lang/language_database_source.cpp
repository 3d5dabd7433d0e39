/*
 * Finds the texts of a window and key in a language database opened read-only. A lookup goes
 * through the table's index first and falls back to a comparison of folded names for non-ASCII
 * input. Database errors end here as a null source or an empty result, so callers handle a missing
 * text and not an exception.
 */
#include "lang/language_database_source.h"

#include <QFileInfo>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "lang/languages.h"

namespace quarin {
namespace {

bool HasNonAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return true;
    }
    return false;
}

// The engine's caseless index folds only ASCII letters; a key such as
// "K_ÜMLAUT" is looked for again among the rows, folded letter by letter.
std::optional<db::Record> FindFolded(db::Table& table, const QString& window, const QString& key) {
    // An ASCII window can still be narrowed down through the index; with a non-ASCII one the index
    // could miss rows, so the whole table is read.
    const std::vector<db::Record> rows =
        HasNonAscii(window) ? table.All(table.ByIndex(u"ID"))
                            : table.Range(table.ByIndex(u"ID"), {db::Value(window)});
    const QString foldedWindow = window.toCaseFolded();
    const QString foldedKey = key.toCaseFolded();
    // The first match in index order is returned.
    for (const db::Record& row : rows) {
        if (row.Text(u"windowID").toCaseFolded() == foldedWindow &&
            row.Text(u"ID").toCaseFolded() == foldedKey)
            return row;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<LanguageDatabaseSource> LanguageDatabaseSource::Open(const QString& path) {
    // A path that is empty, missing or a folder is turned away before the database engine is asked
    // to open it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    try {
        auto connection = db::Connection::Open(path, db::DatabaseKind::Language, /*readOnly=*/true);
        return std::unique_ptr<LanguageDatabaseSource>(
            new LanguageDatabaseSource(std::move(connection)));
    } catch (const db::DbError&) {
        return nullptr;
    }
}

LanguageDatabaseSource::LanguageDatabaseSource(std::unique_ptr<db::Connection> connection)
    : connection_(std::move(connection)) {}

LanguageDatabaseSource::~LanguageDatabaseSource() = default;

std::optional<TextRow> LanguageDatabaseSource::Find(const QString& window, const QString& key) {
    try {
        db::Table table(*connection_, u"Component");
        std::optional<db::Record> record =
            table.Find(table.ByIndex(u"ID"), {db::Value(window), db::Value(key)});
        // The slower search runs after an index miss, and just when a name has letters the index
        // does not fold.
        if (!record && (HasNonAscii(window) || HasNonAscii(key)))
            record = FindFolded(table, window, key);
        if (!record)
            return std::nullopt;
        TextRow row;
        // The language's code names the column, and its index gives the slot in the result.
        for (const LanguageInfo& info : kLanguages) {
            row.texts[static_cast<size_t>(info.index)] =
                record->Text(QString::fromLatin1(info.code));
        }
        return row;
    } catch (const db::DbError&) {
        // A damaged language database must not stop the program: the key is shown.
        return std::nullopt;
    }
}

// The path is captured by value, so the factory may outlive the argument. The database is opened
// on each call of the factory, not here.
LanguageService::SourceFactory LanguageDatabaseFactory(const QString& path) {
    return [path]() -> std::unique_ptr<LanguageTextSource> {
        return LanguageDatabaseSource::Open(path);
    };
}

}  // namespace quarin
