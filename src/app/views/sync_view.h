#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/views/view_targets.h"
#include "views/sync_actions.h"
#include "views/sync_comparison.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;

namespace quarin {

struct WindowContext;
namespace views {
class RowIdModel;
}

// The sync view "FrameAbgleich": the instrument customers of the last
// read-out (`Kundenin`) coloured by their status, the instrument's record
// beside the matching master records with every compared pair marked, and
// the one action the current row's status offers.
class SyncView final : public QWidget, public RereadTarget {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 404;

    explicit SyncView(WindowContext& context, QWidget* parent = nullptr);
    ~SyncView() override;

    void Reread() override;

    // The handlers, as the tests press them.
    void BtneuKundeClick();
    void btNeuanlageClick();
    void BtKundeClick();
    void BtAnlageClick();
    void BtDatenClick();
    void SetOnlyOpen(bool on);
    void DeleteEqualRows();
    void DeleteMarkedRows();
    void DeleteAllRows();

    QTableView* Grid() const { return grid_; }
    views::RowIdModel& Model() const { return *model_; }
    QPushButton* ActionButton(views::SyncAction action) const;
    QCheckBox* OnlyOpenBox() const { return onlyOpen_; }
    // A pair's label on the instrument side ("L" + key) or the master side
    // ("LS" + key), and the field showing its value.
    QLabel* PairLabel(int pair, bool master) const;
    QLineEdit* PairValue(int pair, bool master) const;
    QWidget* CustomerPanel() const { return customerPanel_; }
    QWidget* InstallationPanel() const { return installationPanel_; }
    std::int64_t CurrentRowId() const;
    // Selects the row of an instrument customer index (`Kundenin.ID`).
    bool SelectInstrumentCustomer(std::int64_t id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Action = std::function<views::SyncOutcome(views::SyncContext&, std::int64_t)>;

    // "Datensatz Gerät" or, `master`, "Datensatz der Stammtabelle".
    QGroupBox* BuildRecordGroup(bool master);
    void RunAction(const Action& action);
    void RunDelete(const std::function<int(views::SyncContext&)>& remove);
    // Reads the ids again and puts the current row back on `rowId`, or on
    // the row now at its place when it left the list.
    void Requery(std::int64_t rowId, int fallbackRow);
    void ShowCurrent();
    void ShowEvaluation(const std::optional<db::Record>& row,
                        const std::optional<views::SyncEvaluation>& evaluation);

    WindowContext& context_;
    std::unique_ptr<views::RowIdModel> model_;
    QTableView* grid_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QCheckBox* onlyOpen_ = nullptr;
    std::map<views::SyncAction, QPushButton*> buttons_;
    std::array<QLabel*, views::kSyncPairCount> labels_{};
    std::array<QLabel*, views::kSyncPairCount> masterLabels_{};
    std::array<QLineEdit*, views::kSyncPairCount> values_{};
    std::array<QLineEdit*, views::kSyncPairCount> masterValues_{};
    QWidget* customerPanel_ = nullptr;
    QWidget* installationPanel_ = nullptr;
    bool filling_ = false;
    bool storedColumns_ = false;  // the user's column layout was restored
    bool shown_ = false;
};

}  // namespace quarin
