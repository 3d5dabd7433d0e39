#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "app/lang/report_scripts.h"
#include "app/shell/window_registry.h"
#include "lang/language_editor_store.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quarin {

struct WindowContext;

// "Program language Editor" (FormEditLang): the windows and report scripts of
// the language database and their texts in six languages. Edits are written
// at once, so every later lookup sees them. The source panel (program mode
// 3) inserts text lookups into a plain text file or, in script mode, text
// keys into the current report template.
class LanguageEditorWindow final : public QWidget, public WindowSelectTarget {
    Q_OBJECT
public:
    // Null store: the language database could not be opened for writing.
    // Null scripts: no report templates to edit (script mode stays off).
    LanguageEditorWindow(WindowContext& context, std::unique_ptr<LanguageEditorStore> store,
                         std::unique_ptr<ReportScripts> scripts = nullptr,
                         QWidget* parent = nullptr);
    ~LanguageEditorWindow() override;

    // Restricts the grid to one window and shows the window page.
    void SelectWindow(const QString& windowId) override;
    QString SelectedWindow() const { return window_; }
    const std::vector<LanguageTextEntry>& Rows() const { return rows_; }
    int CurrentRow() const;
    void SetCurrentRow(int row);

    void NewWindowRecord();
    void CheckWindows();
    void NewRow();
    void DeleteRow();
    void ClearWindow();
    void Harvest();
    void ApplyToWindow();
    void FindFirst();
    void FindNext();
    void Copy();
    void Paste();
    void ClearClipboard();
    void SendByMail();
    void ImportFrench();
    // Source panel.
    void NewText();
    void SetText();
    void CheckSource();
    void OpenSourceFile();
    // False when the user's file could not be written.
    bool SaveSourceFile();
    void CloseSourceFile();
    // Script mode: the current report template's text in the panel, and back.
    void LoadScript();
    // False when there was nothing to store it in or the store failed.
    bool SaveScript();
    bool ScriptMode() const { return scriptMode_; }
    const QString& ScriptId() const { return scriptId_; }
    const QString& SourceFile() const { return sourceFile_; }
    QPlainTextEdit* Source() const { return source_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString Text(QStringView key) const;
    bool Guard(const std::function<void()>& work);
    void BuildTree();
    void ReloadRows(int select);
    void CellEdited(int row, int column);
    void Find(std::size_t start);
    void ApplyMode();
    QString WindowSetting(const char* key) const;
    // Asks `question` for a modified source file and saves on Yes.
    void OfferToSave(const QString& question);
    // Leaves script mode, offering to store a modified script first.
    void LeaveScriptMode();

    WindowContext& context_;
    std::unique_ptr<LanguageEditorStore> store_;
    QString group_ = QStringLiteral("W");
    QString window_;
    std::vector<LanguageTextEntry> rows_;
    bool filling_ = false;

    QTabWidget* pages_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* heading_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* sourcePanel_ = nullptr;
    QPlainTextEdit* source_ = nullptr;
    QLabel* sourceName_ = nullptr;
    QString sourceFile_;
    std::unique_ptr<ReportScripts> scripts_;
    bool scriptMode_ = false;
    QString scriptId_;
    std::vector<QPushButton*> developerButtons_;
    QPushButton* import_ = nullptr;
    QPushButton* newWindow_ = nullptr;
};

void RegisterLanguageEditor(class WindowRegistry& registry);

}  // namespace quarin
