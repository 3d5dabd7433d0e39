/*
 * Feeds two editable grids from cached copies of the stored checklists. Reload and ShowChecklist
 * refill a cache inside a model reset, and the views then read only from that cache. An edit takes
 * the opposite way: setData writes to the database first, reads the stored result back into the
 * cache and then announces the change. The item model stays empty until ShowChecklist picks a
 * checklist, and it does not follow later changes made elsewhere until that is called again.
 */
#include "devcfg/checklist_models.h"

#include <algorithm>

namespace quarin::devcfg {
namespace {

// Shared by both models. Vertical headers, other roles and sections without a text get an empty
// QVariant, so a header list shorter than the column count is harmless.
QVariant Header(const QStringList& headers, int section, Qt::Orientation orientation, int role) {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= headers.size()) {
        return {};
    }
    return headers[section];
}

}  // namespace

ChecklistListModel::ChecklistListModel(db::Connection& database, QObject* parent)
    : QAbstractTableModel(parent), database_(database) {
    headers_ = {QStringLiteral("Nr"), QStringLiteral("Bezeichnung")};
    Reload();
}

// Row numbers and model indexes held by a caller are void after the reset. To keep a selection,
// take IdAt before the call and look the row up with RowOfId afterwards; -1 then means the
// checklist is gone.
void ChecklistListModel::Reload() {
    beginResetModel();
    lists_ = LoadChecklists(database_);
    endResetModel();
}

int ChecklistListModel::IdAt(int row) const {
    return row >= 0 && row < static_cast<int>(lists_.size())
               ? lists_[static_cast<std::size_t>(row)].id
               : 0;
}

int ChecklistListModel::RowOfId(int id) const {
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        if (lists_[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// A valid parent is a cell, and cells of a flat table have no children, so the count there must be
// 0.
int ChecklistListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lists_.size());
}

int ChecklistListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ChecklistListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const ChecklistEntry& list = lists_[static_cast<std::size_t>(index.row())];
    return index.column() == 0 ? QVariant(list.sortnr) : QVariant(list.title);
}

// Accepts only the title column, matching flags(). The cached title changes after the database
// write, so an exception from the write leaves the grid showing the old one.
bool ChecklistListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 1 || role != Qt::EditRole)
        return false;
    ChecklistEntry& list = lists_[static_cast<std::size_t>(index.row())];
    RenameChecklist(database_, list.id, value.toString());
    // Shown as stored: a title longer than its column is cut there.
    for (const ChecklistEntry& stored : LoadChecklists(database_)) {
        if (stored.id == list.id)
            list.title = stored.title;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ChecklistListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 1)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ChecklistListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return Header(headers_, section, orientation, role);
}

ChecklistItemModel::ChecklistItemModel(db::Connection& database, QObject* parent)
    : QAbstractTableModel(parent), database_(database) {
    headers_ = {QStringLiteral("Nr"), QStringLiteral("Text 1"), QStringLiteral("Text 2"),
                QStringLiteral("Eingabe")};
    typeTexts_ = {QStringLiteral("Ja/Nein"), QStringLiteral("Eingabe 5 Zeichen")};
}

// The id is kept even when no stored checklist has it; the grid is then empty, because the old
// items are cleared before the search.
void ChecklistItemModel::ShowChecklist(int id) {
    beginResetModel();
    id_ = id;
    items_.clear();
    for (const ChecklistEntry& list : LoadChecklists(database_)) {
        if (list.id == id)
            items_ = list.items;
    }
    endResetModel();
}

// Sortnr is the stored position and may differ from row + 1: items loaded from a file can start at
// 2 or higher. Callers need this value, not the row, to address an item in the store.
int ChecklistItemModel::SortnrAt(int row) const {
    return row >= 0 && row < static_cast<int>(items_.size())
               ? items_[static_cast<std::size_t>(row)].sortnr
               : 0;
}

int ChecklistItemModel::RowOfSortnr(int sortnr) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].sortnr == sortnr)
            return static_cast<int>(i);
    }
    return -1;
}

int ChecklistItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int ChecklistItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant ChecklistItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const ChecklistItemEntry& item = items_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case 0:
            return item.sortnr;
        case 1:
            return item.text1;
        case 2:
            return item.text2;
        default:
            // An editor gets the raw answer type, while the display gets its text: with the
            // default texts, type 1 shows as "Eingabe 5 Zeichen". A type without a text shows as
            // empty.
            if (role == Qt::EditRole)
                return item.laenge;
            return item.laenge >= 0 && item.laenge < typeTexts_.size() ? typeTexts_[item.laenge]
                                                                       : QString();
    }
}

bool ChecklistItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() == 0 || role != Qt::EditRole)
        return false;
    // Works on a copy, so the cached item stays as it was if the update throws.
    ChecklistItemEntry item = items_[static_cast<std::size_t>(index.row())];
    if (index.column() == 1)
        item.text1 = value.toString();
    else if (index.column() == 2)
        item.text2 = value.toString();
    else
        item.laenge = std::clamp(value.toInt(), 0, 1);
    // The item is found by checklist id and position; the edit leaves the position alone, so the
    // row it is read back from below is the same one.
    UpdateChecklistItem(database_, id_, item);
    // Shown as stored: a text longer than its column is cut there.
    for (const ChecklistEntry& list : LoadChecklists(database_)) {
        if (list.id == id_ && index.row() < static_cast<int>(list.items.size()))
            items_[static_cast<std::size_t>(index.row())] =
                list.items[static_cast<std::size_t>(index.row())];
    }
    // Announces the whole row, since all its fields were replaced by the stored ones.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 3));
    return true;
}

Qt::ItemFlags ChecklistItemModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() > 0)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ChecklistItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return Header(headers_, section, orientation, role);
}

}  // namespace quarin::devcfg
