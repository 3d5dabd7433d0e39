/*
 * Converts in both directions between Value and SQLite's storage classes, and shapes a value to
 * its field's type before it is bound.
 */
#include "db/sql_values.h"

#include <sqlite3.h>

namespace quarin::db::detail {

void BindValue(SQLite::Statement& statement, int position, const Value& value) {
    if (value.IsNull()) {
        statement.bind(position);
    } else if (value.IsInteger()) {
        statement.bind(position, static_cast<std::int64_t>(*value.Int()));
    } else if (value.IsFloat()) {
        statement.bind(position, *value.Float());
    } else {
        // SQLiteCpp copies a bound std::string, so the temporary may end with this statement.
        statement.bind(position, value.ToText().toStdString());
    }
}

Value ColumnValue(const SQLite::Column& column) {
    switch (column.getType()) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(column.getInt64()));
        case SQLITE_FLOAT:
            return Value(column.getDouble());
        case SQLITE_NULL:
            return Value();
        // Text and blobs both land here; their bytes are read as UTF-8.
        default:
            return Value(
                QString::fromUtf8(static_cast<const char*>(column.getBlob()), column.getBytes()));
    }
}

Value ValueForField(const FieldDef& field, const Value& value) {
    if (value.IsNull())
        return value;
    switch (field.type) {
        case FieldType::String:
            // The conversion to text comes first, so that numbers are cut to the width too.
            return Value(CutToWidth(field, value.ToText()));
        case FieldType::Memo:
        case FieldType::Date:
        case FieldType::DateTime:
            return value.IsText() ? value : Value(value.ToText());
        case FieldType::Boolean:
            return Value(value.ToBool());
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Float:
            // Passed on as it came, so a text given for a number field is bound as text.
            return value;
    }
    return value;
}

}  // namespace quarin::db::detail
