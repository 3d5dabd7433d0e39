#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>
#include <optional>

#include "views/pick_list.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quarin {

class LanguageService;

namespace views {
class RowIdModel;
}

// The pick-list window "FormSelectList": the rows of a table narrowed by a
// typed filter; "OK" hands back every field of the current row.
class PickListDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;

    PickListDialog(const LanguageService& language, QWidget* parent = nullptr);
    ~PickListDialog() override;

    // Shows the pick modally; nullopt when cancelled.
    std::optional<views::PickResult> Run(const views::PickRequest& request);
    // The same, without the modal loop (tests drive the dialog themselves).
    void Prepare(const views::PickRequest& request);
    std::optional<views::PickResult> Result() const { return result_; }

    QLineEdit* FilterEdit() const { return filter_; }
    QComboBox* FilterFieldChoice() const { return filterField_; }
    QComboBox* IndexChoice() const { return index_; }
    QTableView* Grid() const { return grid_; }
    QPushButton* OkButton() const { return ok_; }
    int RereadCount() const { return rereads_; }
    // One tick of the refresh timer.
    void Tick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reread();
    void Confirm();

    const LanguageService& language_;
    std::unique_ptr<views::PickListState> state_;
    std::unique_ptr<views::RowIdModel> model_;
    views::RefreshCountdown countdown_;
    std::optional<views::PickResult> result_;
    QTimer timer_;
    QComboBox* filterField_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* indexLabel_ = nullptr;
    QComboBox* index_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int rereads_ = 0;
    bool filling_ = false;
};

// The program's picks through that window, created once and reused.
class QtPicker final : public views::Picker {
public:
    explicit QtPicker(const LanguageService& language) : language_(language) {}
    ~QtPicker() override;
    std::optional<views::PickResult> Pick(const views::PickRequest& request) override;

private:
    const LanguageService& language_;
    std::unique_ptr<PickListDialog> dialog_;
};

}  // namespace quarin
