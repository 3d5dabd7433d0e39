#pragma once

#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/views/view_targets.h"
#include "db/table.h"
#include "records/numbering_rules.h"
#include "views/customer_records.h"
#include "views/customer_tree.h"
#include "views/entry_completeness.h"
#include "views/ordered_selection.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace quarin {

struct WindowContext;
class MeasurementView;
class QtPicker;
namespace views {
class InstallationTableModel;
class Picker;
class RowIdModel;
struct ViewContext;
}  // namespace views

// The customer view "FormMDat": the customer table, the customer page with
// its tree and inner pages (customer, installations, installation data and
// address, measurements, the measurement view "FrameMessung1"), and the
// table of all installations with its filter, marks and sends.
class CustomerView final : public QWidget,
                           public StartCustomerTarget,
                           public MarkedInstallationsSource,
                           public RereadTarget,
                           public CloseGuard {
    Q_OBJECT
public:
    // The inner pages of the customer page, in order.
    enum Inner {
        kCustomer,
        kInstallations,
        kInstallationData,
        kAddress,
        kMeasurements,
        kMeasurement
    };

    static constexpr int kHelpTopic = 410;

    // `picker` null: the program's pick-list window.
    CustomerView(WindowContext& context, views::Picker* picker = nullptr,
                 QWidget* parent = nullptr);
    ~CustomerView() override;

    void ShowStartCustomer(const QString& customerNr, const QString& installationNr) override;
    std::vector<std::int64_t> MarkedInstallationIds() const override;
    void Reread() override;
    // Positions the view on an installation's owner with the tree selecting it.
    void ShowInstallation(std::int64_t aid);

    // The handlers, as the tests press them.
    void FilterCustomers(bool on);
    void NewCustomer();
    void DeleteCustomers();
    void AutoNumber();
    void NewInstallation();
    void DeleteInstallations();
    void CopyCustomerAddress();
    void DeleteMeasurements();
    void ApplyInstallationFilter(bool on);
    void MarkAllInstallations();
    void ClearInstallationMarks();
    void AssignOwner();
    void RemoveOwner();
    void OpenInstallation();
    void ShowOwnerInCustomerTable();
    void NewUnownedInstallation();
    void DeleteTableInstallations();
    void CreateDemo();
    void SendToCloud();
    // Saves the edits of the shown page; false when it is incomplete.
    bool SaveShownEntry();
    // The view's close button: closes it through the workspace.
    void CloseView();
    // Asks about an incomplete entry (Yes drops it) or saves the shown one;
    // the view closes in any case.
    bool MayClose() override;
    // Switches the outer page (0 customer table, 1 customer, 2 installations
    // table) or the inner page; refused while the shown entry is incomplete.
    bool ShowPage(int page);
    bool ShowInner(Inner page);

    QStackedWidget* Pages() const { return pages_; }
    QStackedWidget* InnerPages() const { return inner_; }
    QTreeWidget* Tree() const { return tree_; }
    QTableView* CustomerGrid() const { return customerGrid_; }
    QTableView* InstallationGrid() const { return installationGrid_; }
    QTableView* CustomerInstallationGrid() const { return ownGrid_; }
    QTableView* MeasurementGrid() const { return measurementGrid_; }
    views::RowIdModel& Customers() const { return *customers_; }
    views::InstallationTableModel& Installations() const { return *installations_; }
    MeasurementView* View() const { return view_; }
    QLineEdit* CustomerEdit(const QString& field) const;
    QLineEdit* InstallationEdit(const QString& field) const;
    QLineEdit* SearchEdit() const { return search_; }
    QLineEdit* InstallationFilterEdit(const QString& field) const;
    QPushButton* SendButton() const { return send_; }
    QPushButton* CloudButton() const { return cloud_; }
    QPushButton* DemoButton() const { return demo_; }
    std::int64_t CurrentKid() const { return kid_; }
    std::int64_t CurrentAid() const { return aid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildCustomerTable();
    QWidget* BuildCustomerPage();
    QWidget* BuildInstallationsTable();
    QWidget* BuildCustomerInner();
    QWidget* BuildInstallationForm(bool address);
    std::optional<views::ViewContext> ViewContext();
    records::NumberingRules Rules() const;
    views::EntryPage ShownEntry() const;
    views::FieldTexts EntryTexts(views::EntryPage page) const;
    void MarkMissing(const QStringList& missing);
    void ShowCustomer(std::int64_t kid);
    void ShowInstallationRow(std::int64_t aid);
    void FillCustomer(const std::optional<db::Record>& row);
    void FillInstallation(const std::optional<db::Record>& row);
    void BuildTree(std::int64_t kid, std::int64_t selectAid);
    void BuildUnownedTree(const std::vector<std::int64_t>& aids);
    void FillTree(const views::CustomerTree& tree);
    void NodeSelected(QTreeWidgetItem* item);
    void SyncTree(Inner page);
    void SelectCustomerRow(std::int64_t kid);
    void ApplyCustomerFilter();
    void UpdateSendButtons();
    void RefreshAll();
    void OrderCustomers(int column);
    void OrderInstallations(int column);
    void OrderOwnInstallations(int column);
    void OrderMeasurements(int column);
    // The inner grids of the current customer and installation, in their order.
    void ListOwnInstallations();
    void ListMeasurements();

    WindowContext& context_;
    std::unique_ptr<QtPicker> ownPicker_;
    views::Picker* picker_;
    std::unique_ptr<views::RowIdModel> customers_;
    std::unique_ptr<views::RowIdModel> own_;
    std::unique_ptr<views::RowIdModel> measurements_;
    std::unique_ptr<views::InstallationTableModel> installations_;
    std::vector<QTableView*> unfitted_;  // grids without a stored layout
    std::optional<db::Order> customerOrder_, installationOrder_, ownOrder_, measurementOrder_;
    views::OrderedSelection marked_;  // AIDs of the installations table
    views::PageChangeGuard guard_;
    std::int64_t kid_ = 0;
    std::int64_t aid_ = 0;
    bool customerFilterOn_ = false;
    bool installationFilterOn_ = false;
    bool filling_ = false;

    QStackedWidget* pages_ = nullptr;
    QStackedWidget* inner_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTableView* customerGrid_ = nullptr;
    QTableView* installationGrid_ = nullptr;
    QTableView* ownGrid_ = nullptr;
    QTableView* measurementGrid_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* kidLabel_ = nullptr;
    QLabel* aidLabel_ = nullptr;
    QLabel* td6Aid_ = nullptr;
    QLabel* td6Number_ = nullptr;
    QGroupBox* composer_ = nullptr;
    QPlainTextEdit* remarks_ = nullptr;
    QPlainTextEdit* installationRemark_ = nullptr;
    std::map<QString, QLineEdit*> customerEdits_;
    std::map<QString, QLineEdit*> installationEdits_;
    std::map<QString, QLineEdit*> composerEdits_;
    std::map<QString, QLineEdit*> filterEdits_;
    QPushButton* send_ = nullptr;
    QPushButton* cloud_ = nullptr;
    QPushButton* demo_ = nullptr;
    MeasurementView* view_ = nullptr;
};

}  // namespace quarin
