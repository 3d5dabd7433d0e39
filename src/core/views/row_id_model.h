#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "db/query.h"

// The item model every list view shows: it holds the row ids of a query and
// reads only the visible rows, a page at a time, with only the shown fields.
// Sorting, filtering and refreshing give it a new query, which replaces the
// id list; nothing else is kept in memory.
namespace quarin::views {

struct ListColumn {
    QString field;
    QString heading;
};

class RowIdModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr std::size_t kPagesKept = 20;
    // The role that gives a row's id.
    static constexpr int kRowIdRole = Qt::UserRole + 1;

    explicit RowIdModel(std::vector<ListColumn> columns, QObject* parent = nullptr);

    // Reads the ids of `query`, which must name every column's field among
    // the fields it reads (Fields is set here to the column fields plus `extra`).
    void SetQuery(db::Query query, const QStringList& extra = {});
    // Reads the ids again with the same query (rows added, removed or changed).
    void Refresh();
    const std::optional<db::Query>& CurrentQuery() const { return query_; }

    const std::vector<std::int64_t>& RowIds() const { return ids_; }
    std::int64_t RowIdAt(int row) const;
    // The row of an id; -1 when it is not listed.
    int RowOf(std::int64_t rowId) const;
    // The row's record (read through the page cache); nullopt outside.
    std::optional<db::Record> RecordAt(int row) const;
    const std::vector<ListColumn>& Columns() const { return columns_; }
    void SetHeading(int column, const QString& heading);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The window translation sets the headings this way.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // How many pages were read from the database since the last SetQuery
    // (for the benchmark and the tests of laziness).
    int PagesRead() const { return pagesRead_; }

private:
    const std::vector<db::Record>& Page(int page) const;

    std::vector<ListColumn> columns_;
    std::optional<db::Query> query_;
    QStringList fields_;
    std::vector<std::int64_t> ids_;
    mutable std::map<int, std::vector<db::Record>> pages_;
    mutable std::vector<int> pageUse_;  // least recently used first
    mutable int pagesRead_ = 0;
};

// Display text of a stored value for a list cell: dates and times as the
// program shows them, everything else as it stands.
QString CellText(const db::FieldDef& field, const db::Value& value);

}  // namespace quarin::views
