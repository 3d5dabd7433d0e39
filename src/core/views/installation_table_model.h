#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "db/record.h"
#include "views/row_id_model.h"

// The installations table: the rows of `Anlagen` through a row-id model, and
// beside them the owner's name, second name, street and place, looked up by
// KID for the rows that are shown (the owners of a page are read once).
namespace quarin::views {

class InstallationTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns as InstallationColumns (or any list of `Anlagen` fields and
    // owner columns).
    explicit InstallationTableModel(const QStringList& columns, QObject* parent = nullptr);
    ~InstallationTableModel() override;

    void SetQuery(db::Query query);
    void Refresh();
    RowIdModel& Rows() const { return *rows_; }
    // The AID of a row; 0 outside.
    std::int64_t AidAt(int row) const;
    // The row of an AID; -1 when it is not listed.
    int RowOfAid(std::int64_t aid) const;
    const QStringList& Columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    const std::optional<db::Record>& Owner(std::int64_t kid) const;

    QStringList columns_;
    QStringList headings_;
    std::vector<int> sourceColumn_;  // -1 for an owner column
    std::unique_ptr<RowIdModel> rows_;
    mutable std::map<std::int64_t, std::optional<db::Record>> owners_;
};

}  // namespace quarin::views
