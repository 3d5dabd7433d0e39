/*
 * Declares the dialog that shows checklists beside their items, and the function that enters it in
 * the window registry. The public click methods are the ones the buttons are connected to, so
 * other code can drive the dialog in the same way as the user. The private Show and Move helpers
 * keep both grids in step with the database.
 */
#pragma once

#include <memory>

#include "app/link/linked_dialog.h"

class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace quarin {

struct WindowContext;
class WindowRegistry;

namespace devcfg {
class ChecklistListModel;
class ChecklistItemModel;
}  // namespace devcfg

// "Checklisten" (FormChecklisten): the checklists kept on the PC with their
// items, checklist files, and the transfer to and from the instrument.
class ChecklistWindow final : public LinkedDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 408;

    ChecklistWindow(WindowContext& context, const LinkFactory& makeLink, QWidget* parent = nullptr);
    // Defined in the .cpp because the unique_ptr members need the complete model types, which are
    // only forward-declared here.
    ~ChecklistWindow() override;

    QTableView* GridMain() const { return gridMain_; }
    QTableView* GridItem() const { return gridItem_; }
    int CurrentChecklistId() const;

    void BtNeuClick();
    void BtLoeschMainClick();
    void BtaufClick();
    void BtAbClick();
    void BtNeuItemClick();
    void BtLoeschItemClick();
    void BtitemaufClick();
    void BtItemAbClick();
    void BtSendenClick();
    void BtListeholenClick();
    void BtSaveClick();
    void BtLoadClick();

protected:
    void UpdateControls() override;

private:
    QString Text(QStringView key) const;
    void ShowChecklists(int currentId);
    // The default 0 names no item and leads to the first row.
    void ShowItems(int currentSortnr = 0);
    void MoveList(bool up);
    void MoveItem(bool up);
    bool OfferToSave();
    void LoadFile(const QString& path);
    void ShowTransfer(const QStringList& lines);

    WindowContext& context_;
    std::unique_ptr<devcfg::ChecklistListModel> lists_;
    std::unique_ptr<devcfg::ChecklistItemModel> items_;
    QTableView* gridMain_ = nullptr;
    QTableView* gridItem_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    // The buttons UpdateControls locks while an operation runs; the widgets belong to their Qt
    // parent.
    std::vector<QPushButton*> buttons_;
};

void RegisterChecklistWindow(WindowRegistry& registry);

}  // namespace quarin
