/*
 * Offers the inspector table for browsing, editing, marking and deleting, and hands the marked
 * rows to other parts of the program through MarkedInspectorsSource. Marks, shown row and open
 * edit are separate states: marking follows the selection, while the fields follow the current
 * row.
 */
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <optional>

#include "app/shell/window_registry.h"
#include "app/views/view_targets.h"
#include "db/table.h"
#include "views/ordered_selection.h"

class QItemSelection;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quarin {

struct WindowContext;
namespace views {
class RowIdModel;
}

// The inspector view "FramePruefer": the `Pruefer` table with its edit
// group. The rows the user marks, in marking order, are what the
// instrument dialog sends.
class InspectorView final : public QWidget, public MarkedInspectorsSource, public RereadTarget {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 402;

    explicit InspectorView(WindowContext& context, QWidget* parent = nullptr);
    ~InspectorView() override;

    std::vector<std::int64_t> MarkedInspectorRowIds() const override { return marked_.Ids(); }
    void Reread() override;

    // The handlers of the buttons, as the tests press them.
    void BtNewClick();
    void BtDeleteClick();
    void MarkAll();
    void ClearMarks();
    // True only when an open edit was written to the database.
    bool Save();
    void CancelEdit();
    void OrderByColumn(int column);

    QTableView* Grid() const { return grid_; }
    QPushButton* SendButton() const { return send_; }
    // Null when there is no edit for the field name.
    QLineEdit* Edit(const QString& field) const;
    views::RowIdModel& Model() const { return *model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnCurrentRowChanged();
    void ShowRow(std::int64_t rowId);
    void SetEditing(bool editing);
    void SelectRowId(std::int64_t rowId, bool mark);
    void UpdateSendButton();

    // Held by reference, so the context must outlive the view.
    WindowContext& context_;
    std::unique_ptr<views::RowIdModel> model_;
    // Empty until a sortable heading is clicked, then passed to each query.
    std::optional<db::Order> order_;
    // Holds row ids rather than row numbers, so marks survive sorting.
    views::OrderedSelection marked_;
    QTableView* grid_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Keyed by database field name. The edits belong to their Qt parent, not to this map.
    std::map<QString, QLineEdit*> edits_;
    // Row id behind the fields; 0 means that none is shown.
    std::int64_t shownRow_ = 0;
    bool editing_ = false;
    // Set while code changes the selection, so that OnSelectionChanged leaves marked_ alone.
    bool filling_ = false;
};

}  // namespace quarin
