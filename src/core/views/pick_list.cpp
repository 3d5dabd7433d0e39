/*
 * Holds the logic behind the pick list, apart from its window. PickListState turns a PickRequest
 * into columns, filter fields, index entries and a width once, in its constructor; afterwards
 * ChooseIndex changes the sort order, and MakeQuery builds a fresh query from the request, that
 * order and the typed filter. RefreshCountdown tells when a delayed re-read is due, and PickResult
 * carries the picked row back as name and value pairs.
 */
#include "views/pick_list.h"

#include "base/search_fold.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/record.h"
#include "db/schema.h"

namespace quarin::views {
namespace {

bool IsNumeric(db::FieldType type) {
    switch (type) {
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::Float:
        case db::FieldType::Boolean:
            return true;
        // Dates and texts land here, so FromRow gives their nulls as empty text.
        default:
            return false;
    }
}

QString FieldList(const db::IndexDef& index) {
    QStringList names;
    for (const db::IndexField& field : index.fields)
        names << field.name;
    return names.join(u';');
}

}  // namespace

db::Value PickResult::PickedValue(QStringView field) const {
    const QString wanted = FoldFieldName(field);
    // Both names are folded before the comparison; if two stored names fold alike, the one added
    // first wins.
    for (const auto& [name, value] : pairs_) {
        if (FoldFieldName(name) == wanted)
            return value;
    }
    return db::Value();
}

PickResult PickResult::FromRow(const db::Record& row) {
    PickResult result;
    const std::vector<db::FieldDef>& fields = row.Table().Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const db::Value& value = row.At(static_cast<int>(i));
        if (!value.IsNull())
            result.Add(fields[i].name, value);
        else if (IsNumeric(fields[i].type))
            result.Add(fields[i].name, db::Value(0));
        else
            result.Add(fields[i].name, db::Value(QString()));
    }
    return result;
}

PickListState::PickListState(const PickRequest& request, const QString& allFieldsText)
    : request_(request) {
    if (!request.database)
        throw db::DbError(QStringLiteral("A pick without a database"));
    const db::TableDef& table = db::RequireTable(request.database->Kind(), request.table);
    order_ = db::Order::ByFields(table, request.order);

    filterFields_.push_back({QString(), allFieldsText});
    int widthSum = 0;
    for (qsizetype i = 0; i < request.fields.size(); ++i) {
        const QString& field = request.fields[i];
        PickColumn column{field, field, std::nullopt};
        if (i < request.headings.size())
            column.heading = request.headings[i];
        // widths may be shorter than fields; a column beyond its end has no width and adds nothing
        // to the sum.
        if (static_cast<std::size_t>(i) < request.widths.size()) {
            column.width = request.widths[static_cast<std::size_t>(i)];
            widthSum += *column.width;
        }
        columns_.push_back(column);
        const db::FieldDef* def = table.FindField(field);
        // A field the table lacks stays a column but cannot be filtered. The all-fields entry
        // counts towards the 51, which leaves room for 50 fields.
        if (def && static_cast<int>(filterFields_.size()) < kMaxFilterFields)
            filterFields_.push_back({def->name.left(kMaxFieldNameLength), column.heading});
    }
    // Widths of 100 and 200 give 370, raised to 418; widths of 200 and 250 give 520.
    windowWidth_ = std::max(widthSum + kWindowWidthExtra, kMinWindowWidth);

    const QString wanted = FoldFieldName(request.order);
    for (const db::IndexDef& index : table.Indexes()) {
        const QString entry = FieldList(index);
        // An order that names only the leading fields of an index matches it too. The loop goes on
        // after a match, so the last matching index ends up chosen; a range request keeps chosen
        // at -1.
        if (!request.IsRange() && !wanted.isEmpty() && FoldFieldName(entry).startsWith(wanted))
            indexes_.chosen = static_cast<int>(indexes_.entries.size());
        indexes_.entries << entry;
    }
}

void PickListState::ChooseIndex(int entry) {
    // An entry outside the list is ignored and leaves the current order in place.
    if (entry < 0 || entry >= indexes_.entries.size())
        return;
    indexes_.chosen = entry;
    const db::TableDef& table = db::RequireTable(request_.database->Kind(), request_.table);
    order_ = db::Order::ByFields(table, indexes_.entries[entry]);
}

db::Query PickListState::MakeQuery(const QString& filterText, int filterField) const {
    db::Query query(*request_.database, request_.table);
    query.OrderBy(order_);
    // The keys belong to the request's order, not to order_, so choosing another index re-sorts
    // the range without changing which rows are in it.
    if (request_.IsRange()) {
        // Keys equal at the front pin those fields; the first that differ
        // bounds its field and ends the range.
        const db::Order requested = db::Order::ByFields(query.Def(), request_.order);
        // The shortest of the three lists limits the loop, so no key is read without its partner
        // or its field.
        const std::size_t keys = std::min(
            {request_.rangeStart.size(), request_.rangeEnd.size(), requested.Fields().size()});
        for (std::size_t i = 0; i < keys; ++i) {
            const QString& field = requested.Fields()[i].name;
            // Start {5, 1} with end {5, 9} gives the first field equal to 5 and the second between
            // 1 and 9.
            if (request_.rangeStart[i] == request_.rangeEnd[i]) {
                query.Where(db::Condition::Equal(field, request_.rangeStart[i]));
                continue;
            }
            query.Where(
                db::Condition::Between(field, request_.rangeStart[i], request_.rangeEnd[i]));
            break;
        }
    }
    if (filterField <= 0 || filterField >= static_cast<int>(filterFields_.size())) {
        QStringList all;
        // Starts at 1 because entry 0 is the all-fields entry, whose field is empty.
        for (std::size_t i = 1; i < filterFields_.size(); ++i)
            all << filterFields_[i].field;
        if (!all.isEmpty())
            query.Where(db::Condition::FoldedContains(all, filterText));
    } else {
        query.Where(db::Condition::FoldedContains(
            {filterFields_[static_cast<std::size_t>(filterField)].field}, filterText));
    }
    return query;
}

bool RefreshCountdown::Tick() {
    // A count of 0 is idle: after Set(5) the fifth call returns true, and later calls return false
    // until Set is called again.
    if (count_ < 1)
        return false;
    --count_;
    return count_ == 0;
}

}  // namespace quarin::views
