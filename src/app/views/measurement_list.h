#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "app/views/view_targets.h"
#include "views/measurement_filter.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace quarin {

struct WindowContext;
class MeasurementView;
class QtPicker;
namespace views {
class Picker;
class RowIdModel;
}  // namespace views

// The measurement list "FrameMess": every measurement, filtered by family,
// kind, dates and assignment, with the measurement view "FrameMessung2" on
// its second page.
class MeasurementList final : public QWidget, public MeasurementGroupTarget, public RereadTarget {
    Q_OBJECT
public:
    // `picker` null: the program's pick-list window.
    MeasurementList(WindowContext& context, views::Picker* picker = nullptr,
                    QWidget* parent = nullptr);
    ~MeasurementList() override;

    void SelectMeasurementGroup(int index) override;
    void Reread() override;
    // Reads the filter controls and lists anew, at the last row.
    void ApplyFilter();

    // The handlers, as the tests press them.
    void Assign();
    void RemoveAssignment();
    void DeleteSelected();
    void ToggleMark();
    void Export();
    void OpenMeasurement();
    void ShowTable();
    void OpenCustomer();

    views::RowIdModel& Model() const { return *model_; }
    QTableView* Grid() const { return grid_; }
    MeasurementView* View() const { return view_; }
    QComboBox* GroupChoice() const { return group_; }
    QComboBox* KindChoice() const { return kind_; }
    QDateEdit* FromDate() const { return from_; }
    QDateEdit* ToDate() const { return to_; }
    QCheckBox* AssignedOnly() const { return assigned_; }
    QCheckBox* UnassignedOnly() const { return unassigned_; }
    QPushButton* ExportButton() const { return export_; }
    QPushButton* DeleteButton() const { return delete_; }
    QStackedWidget* Pages() const { return pages_; }
    // The MIDs of the selected rows, in list order.
    std::vector<std::int64_t> SelectedMids() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int64_t MidAt(int row) const;
    void AfterChange();

    WindowContext& context_;
    std::unique_ptr<QtPicker> ownPicker_;
    views::Picker* picker_;
    std::unique_ptr<views::RowIdModel> model_;
    QComboBox* group_ = nullptr;
    QComboBox* kind_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QCheckBox* assigned_ = nullptr;
    QCheckBox* unassigned_ = nullptr;
    QRadioButton* byNumber_ = nullptr;
    QRadioButton* byTime_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* delete_ = nullptr;
    QTableView* grid_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    MeasurementView* view_ = nullptr;
    bool filling_ = false;
    bool exportedOnce_ = false;
};

}  // namespace quarin
