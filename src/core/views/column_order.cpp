/*
 * Finds a sort order for a grid column by searching the table's indexes for a single-field one,
 * ignoring case; the first match wins.
 */
#include "views/column_order.h"

namespace quarin::views {

std::optional<db::Order> OrderForColumn(const db::TableDef& table, const QString& field) {
    for (const db::IndexDef& index : table.Indexes()) {
        if (index.fields.size() == 1 &&
            index.fields.front().name.compare(field, Qt::CaseInsensitive) == 0)
            return db::Order::ByIndex(table, index.name);
    }
    return std::nullopt;
}

}  // namespace quarin::views
