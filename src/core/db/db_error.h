#pragma once

#include <QString>
#include <stdexcept>

namespace quarin::db {

// Any failure of the database engine or of a rule of this layer (a table or
// field the schema does not know, a write to a read-only file). The message
// is the engine's own text, shown to the user as the error dialog.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// The file cannot be used as a database of the wanted kind: missing, not an
// SQLite file, lacking our tables, or held by another program.
class CannotConnect : public DbError {
public:
    using DbError::DbError;
};

}  // namespace quarin::db
