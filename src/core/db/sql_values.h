#pragma once

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include "db/db_error.h"
#include "db/schema.h"
#include "db/value.h"

// The crossing between Value and the engine's bound parameters and columns;
// used inside the db layer only.
namespace quarin::db::detail {

void BindValue(SQLite::Statement& statement, int position, const Value& value);
Value ColumnValue(const SQLite::Column& column);
// The value as the field stores it: texts of text fields cut to the width,
// booleans as 0 or 1, numbers of text fields as their text. NULL stays NULL.
Value ValueForField(const FieldDef& field, const Value& value);

// Runs `work`, turning an engine exception into a DbError with its message.
template <typename Work>
auto Guarded(Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const SQLite::Exception& e) {
        throw DbError(QString::fromUtf8(e.what()));
    }
}

}  // namespace quarin::db::detail
