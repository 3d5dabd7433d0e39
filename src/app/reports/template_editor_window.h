#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "reports/template_editor_session.h"
#include "reports/template_store.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quarin {
struct WindowContext;
}

namespace quarin::reports {

class ReportService;
class TemplateHighlighter;

// The template editor "Script processor" (Tformprocess): the list of
// templates, the template text with its highlighting, save, cancel, reset,
// execute and refresh, template files, and the development-mode panel. The
// rules live in TemplateEditorSession; this window draws and forwards.
class TemplateEditorWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kWindowName = "Tformprocess";

    TemplateEditorWindow(WindowContext& context, ReportService& reports, QWidget* parent);
    ~TemplateEditorWindow() override;

    // Shows the window on the template of the last report.
    void Open();

    // --- the window's commands ---
    void LbTypClick(int row);
    void BtSaveClick();
    void BtCancelClick();
    void BtResetClick();
    void BtExecuteClick();
    void BtRefreshClick();
    void BtLoadClick();
    void BtSaveFileClick();
    void BtUebernehmenClick();
    void Memo2DblClick();
    // The development-mode panel over the standard template.
    void BtNewClick();
    void BtDeleteClick();
    void BtPanelSaveClick();
    void BtPanelCancelClick();

    QPlainTextEdit& Editor() { return *memo_; }
    QListWidget& List() { return *list_; }
    TemplateEditorSession* Session() { return session_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowSession();
    void ShowButtons();
    void ShowInfo();
    void PanelEdited();
    QString Text(const char* key, const char* german) const;
    // Whether the session still works on the connections the program holds;
    // after the databases were opened again (the database manager) the
    // window starts afresh on the template of the last report.
    bool Current();
    bool OnCurrentConnections() const;
    // Runs a session step; a database failure is shown, never thrown on.
    template <typename Step>
    void Guarded(Step step);

    WindowContext& context_;
    ReportService& reports_;
    std::optional<TemplateStore> store_;
    std::unique_ptr<TemplateEditorSession> session_;
    bool showing_ = false;
    const void* systemSeen_ = nullptr;
    const void* mainSeen_ = nullptr;

    QListWidget* list_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    TemplateHighlighter* highlighter_ = nullptr;
    QLabel* modified_ = nullptr;
    QLabel* position_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* uebernehmen_ = nullptr;
    QToolButton* fields_ = nullptr;
    QGroupBox* systemPanel_ = nullptr;
    QLineEdit* infoId_ = nullptr;
    QLineEdit* infoKind_ = nullptr;
    QLineEdit* infoVersion_ = nullptr;
    QLineEdit* infoTitle_ = nullptr;
    QLineEdit* infoInstrument_ = nullptr;
    QPushButton* panelNew_ = nullptr;
    QPushButton* panelDelete_ = nullptr;
    QPushButton* panelSave_ = nullptr;
    QPushButton* panelCancel_ = nullptr;
};

}  // namespace quarin::reports
