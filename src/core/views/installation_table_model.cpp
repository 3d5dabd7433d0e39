/*
 * Joins two tables into one view: plain columns pass through to an inner row-id model over
 * `Anlagen`, and owner columns are filled from the `Kunden` row whose ID is the installation's
 * KID. The constructor splits the column list once, and every cell read follows that split. The
 * inner model decides which rows exist, so its resets are passed on as resets of this model.
 * Looked-up owners stay in a cache that lives until the next reset or until it is full.
 */
#include "views/installation_table_model.h"

#include "db/table.h"
#include "views/customer_lists.h"

namespace quarin::views {
namespace {

// Owners kept before the cache starts again: a screenful many times over.
constexpr std::size_t kOwnersKept = 2000;

}  // namespace

InstallationTableModel::InstallationTableModel(const QStringList& columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), headings_(columns) {
    std::vector<ListColumn> plain;
    // With an owner column between two `Anlagen` fields, sourceColumn_ becomes 0, -1, 1: the inner
    // model holds the plain columns only, so its numbering falls behind this one after each owner
    // column.
    for (const QString& column : columns_) {
        if (OwnerColumnField(column).isEmpty()) {
            sourceColumn_.push_back(static_cast<int>(plain.size()));
            plain.push_back({column, column});
        } else {
            sourceColumn_.push_back(-1);
        }
    }
    rows_ = std::make_unique<RowIdModel>(std::move(plain));
    connect(rows_.get(), &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { beginResetModel(); });
    // The owners go before endResetModel, since views read the cells again from then on and would
    // otherwise be shown customers as they were before the reset.
    connect(rows_.get(), &QAbstractItemModel::modelReset, this, [this] {
        owners_.clear();
        endResetModel();
    });
}

InstallationTableModel::~InstallationTableModel() = default;

void InstallationTableModel::SetQuery(db::Query query) {
    rows_->SetQuery(std::move(query),
                    {QStringLiteral("KID"), QStringLiteral("AID"), QStringLiteral("Mark")});
}

void InstallationTableModel::Refresh() {
    rows_->Refresh();
}

std::int64_t InstallationTableModel::AidAt(int row) const {
    const std::optional<db::Record> record = rows_->RecordAt(row);
    return record ? record->Int(u"AID") : 0;
}

int InstallationTableModel::RowOfAid(std::int64_t aid) const {
    if (aid <= 0 || !rows_->CurrentQuery())
        return -1;
    // The AID is first turned into a row id through the index, then into a position; an
    // installation that exists but is outside the current query depends on RowOf for its answer.
    db::Table anlagen(rows_->CurrentQuery()->Db(), u"Anlagen");
    const std::optional<db::Record> row = anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(aid)});
    return row ? rows_->RowOf(row->RowId()) : -1;
}

int InstallationTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_->rowCount();
}

int InstallationTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const std::optional<db::Record>& InstallationTableModel::Owner(std::int64_t kid) const {
    if (const auto it = owners_.find(kid); it != owners_.end())
        return it->second;
    // The whole cache is dropped here, so a reference returned earlier must not be kept across
    // another call.
    if (owners_.size() >= kOwnersKept)
        owners_.clear();
    std::optional<db::Record> owner;
    if (kid > 0 && rows_->CurrentQuery()) {
        db::Table kunden(rows_->CurrentQuery()->Db(), u"Kunden");
        owner = kunden.Find(kunden.ByIndex(u"ID"), {db::Value(kid)});
    }
    // A KID without a customer is stored as an empty entry too, so a missing owner costs one
    // search and not one for every repaint.
    return owners_.emplace(kid, std::move(owner)).first->second;
}

QVariant InstallationTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    const int source = sourceColumn_[static_cast<std::size_t>(index.column())];
    if (source >= 0)
        return rows_->data(rows_->index(index.row(), source), role);
    // Owner columns still answer the row-id role, through the inner column 0, so a caller may ask
    // any cell of the row for it.
    if (role != Qt::DisplayRole)
        return role == RowIdModel::kRowIdRole ? rows_->data(rows_->index(index.row(), 0), role)
                                              : QVariant();
    const std::optional<db::Record> record = rows_->RecordAt(index.row());
    if (!record)
        return {};
    const std::optional<db::Record>& owner = Owner(record->Int(u"KID"));
    if (!owner)
        return QString();
    return owner->Text(OwnerColumnField(columns_[index.column()]));
}

QVariant InstallationTableModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= headings_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headings_[section];
}

bool InstallationTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                           const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headings_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace quarin::views
