#pragma once

#include <QString>

namespace quarin::db {

class Connection;

// The key/value settings of table `Ini` of the main database ("KNDNUM",
// "DATABASESTATE", ...).
class Settings {
public:
    // `mainDatabase` may be null: the database is unavailable.
    explicit Settings(Connection* mainDatabase) : db_(mainDatabase) {}

    // Never fails: when the database is unavailable or unreadable, or has no
    // row of that name, the default comes back. A row with an empty `Wert`
    // gives the empty text.
    QString ReadSetting(const QString& name, const QString& defaultValue) const;
    // Changes the row's `Wert` or appends a row; written at once. Raises DbError.
    void WriteSetting(const QString& name, const QString& value);

private:
    Connection* db_;
};

}  // namespace quarin::db
