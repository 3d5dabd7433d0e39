#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/shell/help_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "shell/main_timer.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace quarin {

// The main window "FormMain": button groups, menus, the tabbed workspace of
// the views, the status bar and the timer that finishes start-up.
class MainWindow final : public QMainWindow, public Workspace, public MainWindowActions {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;
    static constexpr int kHelpTopic = 101;
    // With Ctrl: the language editor at the texts of the window in front.
    static constexpr int kLanguageEditorKey = Qt::Key_F12;

    MainWindow(GlobalConfig& config, const Services& services, LanguageService& language,
               DataModule& dataModule, const WindowRegistry& registry);
    ~MainWindow() override;

    WindowContext& Context() { return context_; }
    MainTimer& Timer() { return timer_; }
    QTimer& TickTimer() { return tickTimer_; }

    // The window title and the mode-dependent menu entries (show handler).
    void PrepareShow();
    // Makes LanguageCode effective and retranslates this window and every
    // open view, in the order they were opened.
    void ApplyLanguage();
    void ChooseLanguage(const QString& code);
    // A second start's hand-over lines (program path first).
    void SecondStart(const QStringList& lines);
    // Opens the view or dialog registered for the entry; false when none is.
    bool Open(WindowEntry entry) override;
    // The language editor at the texts of one window (hot key Ctrl+F12 in
    // program modes 2 and 3); an empty name opens it on its tree.
    void OpenLanguageEditorAt(const QString& windowName);
    // The name the texts of `active` are kept under: a dialog's or window's
    // own name; for the main window (or none) the view in the current tab,
    // else "FormMain". Empty for the language editor itself.
    QString TextWindowOf(const QWidget* active) const;

    // Workspace
    void ShowInTab(QWidget* view, const QString& caption) override;
    void ActivateTab(QWidget* view) override;
    QWidget* FindView(WindowEntry entry) const override { return OpenView(entry); }
    bool AnyViewOpen() const override { return !openViews_.empty(); }
    bool CloseView(QWidget* view) override;
    void ReleaseTab(QWidget* view) override;
    void OpenHelpTopic(int topic) override;
    // The help window while it is open (for the tests), else null.
    HelpWindow* Help() const { return help_.data(); }
    void SetStatusText(const QString& text) override;
    void ReportUpdateAvailable() override { timer_.SetUpdateAvailable(true); }
    void RunStartAgain() override;
    // What RunStartAgain does; the program sets it.
    void SetStartAgainHook(std::function<void()> hook) { startAgain_ = std::move(hook); }

    // MainWindowActions
    void LoadCompanyPrintData() override;
    void OpenDatabaseManager() override;
    void EnableDataWork() override;
    void OpenStartCustomer(const QString& customerNr, const QString& installationNr) override;
    void ImportStartFile(const QString& path) override;
    void ReleaseClosedViews() override;
    void ShowUpdateWindow() override;
    void StopTimer() override { tickTimer_.stop(); }

    QTabWidget* WorkspaceTabs() const { return tabs_; }
    QWidget* OpenView(WindowEntry entry) const;
    QStringList OpenViewNames() const;
    QPushButton* EntryButton(WindowEntry entry) const;
    QAction* EntryAction(WindowEntry entry) const;
    QGroupBox* DataGroup() const { return dataGroup_; }
    QGroupBox* InstrumentGroup() const { return instrumentGroup_; }
    QMenu* ConfigurationMenu() const { return configMenu_; }
    QMenu* DataMenu() const { return dataMenu_; }
    QMenu* LanguageMenu() const { return languageMenu_; }
    QAction* LanguageAction(const QString& code) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OpenViewEntry {
        std::optional<WindowEntry> entry;
        QWidget* view;
    };
    struct PendingRelease {
        QWidget* page;
        int countdown;
    };

    void BuildButtons();
    void BuildMenus();
    QAction* AddEntry(QMenu* menu, const char* name, const char* text, WindowEntry entry);
    void EnableRegisteredEntries();
    void UpdateTitle();
    // The tool window, shown or brought to the front; null when none was made.
    QWidget* ShowToolWindow(const WindowRegistration& registration);
    void ShowDialog(const WindowRegistration& registration, const QString& startFile);
    void CloseOtherWindows();
    void TranslateView(const OpenViewEntry& open);
    // Asks every open view that guards its closing; false when one stays.
    bool OpenViewsMayClose();

    GlobalConfig& config_;
    const Services& services_;
    LanguageService& language_;
    DataModule& data_;
    const WindowRegistry& registry_;
    WindowContext context_;
    MainTimer timer_;
    QTimer tickTimer_;

    QStackedWidget* workspace_ = nullptr;
    QLabel* backdrop_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QGroupBox* dataGroup_ = nullptr;
    QGroupBox* generalGroup_ = nullptr;
    QGroupBox* instrumentGroup_ = nullptr;
    QMenu* infoMenu_ = nullptr;
    QMenu* configMenu_ = nullptr;
    QMenu* deviceMenu_ = nullptr;
    QMenu* dataMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QAction* helpAction_ = nullptr;
    // The help window lives while it is open; it belongs to the window that
    // asked for it, so it takes input beside a modal dialog.
    QPointer<HelpWindow> help_;
    QActionGroup* languageGroup_ = nullptr;
    std::map<WindowEntry, QPushButton*> buttons_;
    std::map<WindowEntry, QAction*> actions_;
    std::vector<OpenViewEntry> openViews_;
    std::vector<PendingRelease> pendingReleases_;
    bool dataWorkEnabled_ = false;
    std::function<void()> startAgain_;
};

}  // namespace quarin
