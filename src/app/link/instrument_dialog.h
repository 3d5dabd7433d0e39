#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/link/instrument_actions.h"
#include "app/link/linked_dialog.h"
#include "app/shell/window_registry.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quarin {

class InstrumentLink;
struct WindowContext;

// The instrument dialog ("FormGer"): what the instrument is and holds, and
// the buttons of the operations that talk to it. It owns the link for as
// long as it is open. While an operation runs, every button is disabled and
// a close is put off until the operation is over: the waits keep the window
// alive by pumping events, and nothing may start a second exchange then.
class InstrumentDialog final : public LinkedDialog, public StartFileTarget {
    Q_OBJECT

public:
    InstrumentDialog(LinkFactory makeLink, std::vector<InstrumentAction> actions,
                     WindowContext* context, QWidget* parent = nullptr);
    ~InstrumentDialog() override;

    // A measurement file named on the command line: the cloud import runs on
    // it once the dialog is up, then the dialog closes itself.
    void ImportStartFile(const QString& path) override;

    // Handlers, named as the buttons and the timer they serve.
    void BtInfoHolenClick();

protected:
    void UpdateControls() override { UpdateButtons(); }

private:
    struct ButtonSlot {
        QPushButton* button = nullptr;
        const InstrumentAction* action = nullptr;
    };

    void BuildWidgets();
    QPushButton* AddButton(const char* name, const QString& caption);
    void RunAction(const InstrumentAction& action, const QString& startFile = QString());
    void Refresh();
    void UpdateButtons();
    void HelpClick();

    std::vector<InstrumentAction> actions_;
    WindowContext* context_;

    QLabel* labelGeraet_ = nullptr;
    QLabel* labelSernr_ = nullptr;
    QLabel* labelVersion_ = nullptr;
    QLabel* labelFormat_ = nullptr;
    QLabel* labelUhr_ = nullptr;
    QLabel* labelBrn_ = nullptr;
    QLabel* labelPrf_ = nullptr;
    QLabel* labelKnd_ = nullptr;
    QLabel* labelMes_ = nullptr;
    std::array<QLabel*, 4> labelInfo_{};
    QLabel* labelStatus_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* btInfoHolen_ = nullptr;
    QPushButton* btClose_ = nullptr;
    QPushButton* btHelp_ = nullptr;
    std::map<InstrumentButton, ButtonSlot> operationButtons_;
};

// Adds the dialog to the main window's "Gerätekommunikation" entry.
void RegisterInstrumentDialog(WindowRegistry& registry);

}  // namespace quarin
