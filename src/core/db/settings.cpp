/*
 * Reads and writes settings as rows of Ini, found through its index Name; both calls open the
 * table afresh and keep nothing in memory, so a read sees the latest stored value.
 */
#include "db/settings.h"

#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"

namespace quarin::db {

QString Settings::ReadSetting(const QString& name, const QString& defaultValue) const {
    if (!db_)
        return defaultValue;
    try {
        Table ini(*db_, u"Ini");
        const std::optional<Record> row = ini.Find(ini.ByIndex(u"Name"), {Value(name)});
        if (row)
            return row->Text(u"Wert");
    } catch (const DbError&) {
        // A setting is never worth a failed start: the built-in value applies.
    }
    return defaultValue;
}

void Settings::WriteSetting(const QString& name, const QString& value) {
    if (!db_)
        throw DbError(QStringLiteral("The main database is not available"));
    Table ini(*db_, u"Ini");
    std::optional<Record> row = ini.Find(ini.ByIndex(u"Name"), {Value(name)});
    if (row) {
        // Update writes only assigned fields, so Name and the rest of the row stay untouched.
        row->Set(u"Wert", Value(value));
        ini.Update(*row);
    } else {
        Record fresh = ini.NewRecord();
        fresh.Set(u"Name", Value(name));
        fresh.Set(u"Wert", Value(value));
        ini.Append(fresh);
    }
}

}  // namespace quarin::db
