/*
 * Serves a query to Qt views as a table whose row ids are all in memory while the records come in
 * pages on demand. SetQuery fixes the fields to read and calls Refresh, which reloads the ids and
 * empties the page cache. From then on data goes through RecordAt to Page, which reads from the
 * database on a miss and keeps the twenty pages used last. A row number is a position in ids_, so
 * the ids and the cached pages have to be replaced together.
 */
#include "views/row_id_model.h"

#include <algorithm>

#include "base/date_time_text.h"

namespace quarin::views {

QString CellText(const db::FieldDef& field, const db::Value& value) {
    if (value.IsNull())
        return QString();
    switch (field.type) {
        case db::FieldType::DateTime:
            return DisplayDateTime(value.ToDateTime());
        case db::FieldType::Date:
            return DisplayDate(value.ToDate());
        default:
            return value.ToText();
    }
}

RowIdModel::RowIdModel(std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void RowIdModel::SetQuery(db::Query query, const QStringList& extra) {
    fields_.clear();
    for (const ListColumn& column : columns_) {
        // A column whose field the table lacks is left out of the read and gets an empty cell from
        // data; the extra fields are taken unchecked.
        if (query.Def().FindField(column.field) && !fields_.contains(column.field))
            fields_ << column.field;
    }
    for (const QString& field : extra) {
        if (!fields_.contains(field))
            fields_ << field;
    }
    query.Fields(fields_);
    query_ = std::move(query);
    // Cleared before Refresh, since views may ask for data as soon as the reset ends and those
    // pages belong to the new count.
    pagesRead_ = 0;
    Refresh();
}

void RowIdModel::Refresh() {
    // Views have to drop their indexes before ids_ changes, hence the reset around the whole
    // exchange.
    beginResetModel();
    pages_.clear();
    pageUse_.clear();
    ids_ = query_ ? query_->RowIds() : std::vector<std::int64_t>();
    endResetModel();
}

std::int64_t RowIdModel::RowIdAt(int row) const {
    // 0 stands for "no such row" here, where RowOf uses -1.
    if (row < 0 || row >= static_cast<int>(ids_.size()))
        return 0;
    return ids_[static_cast<std::size_t>(row)];
}

int RowIdModel::RowOf(std::int64_t rowId) const {
    const auto it = std::find(ids_.begin(), ids_.end(), rowId);
    return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
}

const std::vector<db::Record>& RowIdModel::Page(int page) const {
    // Moving the page to the back of pageUse_ marks it as the latest used, on a hit and on a miss
    // alike. When a miss finds the cache full, the front entry is therefore an older page and not
    // the one about to be read.
    const auto use = std::find(pageUse_.begin(), pageUse_.end(), page);
    if (use != pageUse_.end())
        pageUse_.erase(use);
    pageUse_.push_back(page);
    auto it = pages_.find(page);
    if (it != pages_.end())
        return it->second;
    if (pages_.size() >= kPagesKept) {
        pages_.erase(pageUse_.front());
        pageUse_.erase(pageUse_.begin());
    }
    // With 350 ids, page 3 covers positions 300 to 349; the min cuts the short last page.
    const std::size_t first = static_cast<std::size_t>(page) * kPageSize;
    const std::size_t last = std::min(ids_.size(), first + kPageSize);
    const std::vector<std::int64_t> slice(ids_.begin() + static_cast<std::ptrdiff_t>(first),
                                          ids_.begin() + static_cast<std::ptrdiff_t>(last));
    // A row removed since the ids were read leaves a gap; keep positions.
    std::vector<db::Record> rows = query_->Rows(slice);
    std::vector<db::Record> placed;
    placed.reserve(slice.size());
    std::size_t r = 0;
    for (std::int64_t id : slice) {
        // A single forward pass, which relies on Rows giving the found rows in slice order: ids 5,
        // 8, 9 with rows 5 and 9 become record 5, an empty record with id 8, then record 9.
        if (r < rows.size() && rows[r].RowId() == id) {
            placed.push_back(rows[r++]);
        } else {
            db::Record empty(query_->Def());
            empty.SetRowId(id);
            placed.push_back(empty);
        }
    }
    ++pagesRead_;
    // The reference lasts until this page is evicted or Refresh runs; RecordAt copies the record
    // out at once.
    return pages_.emplace(page, std::move(placed)).first->second;
}

std::optional<db::Record> RowIdModel::RecordAt(int row) const {
    if (!query_ || row < 0 || row >= static_cast<int>(ids_.size()))
        return std::nullopt;
    // Row 250 is element 50 of page 2.
    const std::vector<db::Record>& page = Page(row / kPageSize);
    return page[static_cast<std::size_t>(row % kPageSize)];
}

void RowIdModel::SetHeading(int column, const QString& heading) {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<std::size_t>(column)].heading = heading;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int RowIdModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int RowIdModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowIdModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !query_)
        return QVariant();
    // Answered from ids_ alone, without reading a page.
    if (role == kRowIdRole)
        return QVariant::fromValue<qlonglong>(RowIdAt(index.row()));
    if (role != Qt::DisplayRole && role != Qt::CheckStateRole)
        return QVariant();
    const QString& field = columns_[static_cast<std::size_t>(index.column())].field;
    const db::FieldDef* def = query_->Def().FindField(field);
    if (!def)
        return QVariant();
    // A flag ("Mark") is drawn as a check box, not as 0 and 1; one that was
    // never set is not ticked.
    const bool flag = def->type == db::FieldType::Boolean;
    // A flag answers only to the check state role and other fields only to the display role.
    // Deciding this before RecordAt avoids a page read for a role that gives nothing.
    if ((role == Qt::CheckStateRole) != flag)
        return QVariant();
    const std::optional<db::Record> record = RecordAt(index.row());
    if (!record)
        return QVariant();
    if (flag)
        return record->Int(field) != 0 ? Qt::Checked : Qt::Unchecked;
    return CellText(*def, record->Get(field));
}

QVariant RowIdModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns_[static_cast<std::size_t>(section)].heading;
}

bool RowIdModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                               int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        section < 0 || section >= static_cast<int>(columns_.size()))
        return false;
    // SetHeading emits headerDataChanged, which Qt expects from a successful setHeaderData.
    SetHeading(section, value.toString());
    return true;
}

}  // namespace quarin::views
