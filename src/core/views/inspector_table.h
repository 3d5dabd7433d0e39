#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "db/query.h"

namespace quarin::db {
class Connection;
}

// The rules of the inspector view: its order, "NEU" and "Löschen".
namespace quarin::views {

// The grid's columns in order (field names of `Pruefer`).
const QStringList& InspectorColumns();

// The order a click on a column title gives: the index on exactly that
// field; nullopt for a field without one (`Pin`).
std::optional<db::Order> InspectorOrderFor(const QString& field);

// The list's query in an order (the index "Nr" when none is given).
db::Query InspectorQuery(db::Connection& database, const std::optional<db::Order>& order);

// Appends an inspector with the next free number; returns its row id.
std::int64_t AppendNewInspector(db::Connection& database);

// Deletes the given rows (measurements keep their copies of the data).
void DeleteInspectors(db::Connection& database, const std::vector<std::int64_t>& rowIds);

}  // namespace quarin::views

namespace quarin::views {

// Writes the edit group's texts into an inspector row (field → text; `Pin`
// as a number, empty for none). Texts are cut to their field width; a Pin
// that is not 0 to 9999 is refused (false) and nothing is written.
bool SaveInspector(db::Connection& database, std::int64_t rowId,
                   const std::map<QString, QString>& fields);

}  // namespace quarin::views
