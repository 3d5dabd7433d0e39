/*
 * Registers a text folding function with SQLite, so that queries can compare text in the form
 * FoldForSearch produces.
 */
#include "db/search_function.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include "base/search_fold.h"

namespace quarin::db {
namespace {

void Fold(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text call comes before the byte count: it may convert the value to UTF-8, and the count
    // must be of that form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray folded = FoldForSearch(QString::fromUtf8(text, bytes)).toUtf8();
    // SQLite has to copy the bytes, because folded is destroyed on return.
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
}

}  // namespace

void RegisterSearchFunction(SQLite::Database& database) {
    sqlite3_create_function_v2(database.getHandle(), kFoldFunction, 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Fold, nullptr, nullptr,
                               nullptr);
}

}  // namespace quarin::db
