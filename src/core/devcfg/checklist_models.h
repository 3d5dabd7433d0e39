#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "devcfg/checklist_store.h"

namespace quarin::db {
class Connection;
}

namespace quarin::devcfg {

// The checklist window's two grids over the stored checklists: the
// checklists (position, title) and the items of the current one (position,
// text 1, text 2, answer type). Edits are written to the database at once;
// positions are read-only.
class ChecklistListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ChecklistListModel(db::Connection& database, QObject* parent = nullptr);

    void Reload();
    const std::vector<ChecklistEntry>& Lists() const { return lists_; }
    // The checklist id of a row, 0 outside.
    int IdAt(int row) const;
    int RowOfId(int id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetHeaders(QStringList headers) { headers_ = std::move(headers); }

private:
    db::Connection& database_;
    std::vector<ChecklistEntry> lists_;
    QStringList headers_;
};

class ChecklistItemModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ChecklistItemModel(db::Connection& database, QObject* parent = nullptr);

    // Shows the items of checklist `id` (0: none).
    void ShowChecklist(int id);
    int ChecklistId() const { return id_; }
    int SortnrAt(int row) const;
    int RowOfSortnr(int sortnr) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetHeaders(QStringList headers) { headers_ = std::move(headers); }
    // The texts of the answer types 0 and 1 ("Ja/Nein", "Eingabe 5 Zeichen").
    void SetTypeTexts(QStringList texts) { typeTexts_ = std::move(texts); }
    const QStringList& TypeTexts() const { return typeTexts_; }

private:
    db::Connection& database_;
    int id_ = 0;
    std::vector<ChecklistItemEntry> items_;
    QStringList headers_;
    QStringList typeTexts_;
};

}  // namespace quarin::devcfg
