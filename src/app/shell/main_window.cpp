/*
 * Runs the program's main window: buttons and menu entries lead to Open, which looks the entry up
 * in the registry and shows a modal dialog, a tool window or a view in a tab. openViews_ records
 * the tabbed views, and closing one has two stages: ReleaseTab takes it off that list at once, and
 * ReleaseClosedViews deletes its page later. Data groups and menus stay hidden or disabled until
 * EnableDataWork. Language changes pass through ApplyLanguage, which translates the window and
 * then the open views. On closing, the views are asked first; then placement and language are
 * saved and the end of the program is requested.
 */
#include "app/shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "app/shell/help_window.h"
#include "app/shell/message_dialog.h"
#include "app/shell/window_placement.h"
#include "base/services.h"
#include "lang/language_service.h"
#include "lang/languages.h"
#include "shell/command_line.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "shell/help_pages.h"
#include "shell/tab_names.h"
#include "shell/user_preferences.h"
#include "shell/user_settings.h"

namespace quarin {
namespace {

// Serves both as the object name and as the key for this window's texts, so the two must stay
// equal.
const QString kWindowName = QStringLiteral("FormMain");
// The placement's group in the user settings (the registry subkey "Main").
const QString kSettingsGroup = QStringLiteral("Main");

// The button starts disabled; EnableRegisteredEntries enables it if its entry has a registration.
// Captions and hints are read as UTF-8 because they contain umlauts.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setMinimumSize(170, 56);
    button->setEnabled(false);
    return button;
}

}  // namespace

MainWindow::MainWindow(GlobalConfig& config, const Services& services, LanguageService& language,
                       DataModule& dataModule, const WindowRegistry& registry)
    : config_(config),
      services_(services),
      language_(language),
      data_(dataModule),
      registry_(registry),
      context_{config, services, language, dataModule, *this},
      timer_(config, *this) {
    setObjectName(kWindowName);
    BuildButtons();
    BuildMenus();
    // The translators' hot key works in every window of the program, modal
    // dialogs included, so it is watched for on the way to any of them.
    qApp->installEventFilter(this);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    resize(1100, 720);
    // Comes after resize, so the size above is the default that a stored placement can replace.
    RestorePlacement(*this, kSettingsGroup);

    // Needs buttons_ and actions_ filled, so it must follow BuildButtons and BuildMenus.
    EnableRegisteredEntries();
    tickTimer_.setInterval(kTickMs);
    connect(&tickTimer_, &QTimer::timeout, this, [this] { timer_.Tick(); });
    tickTimer_.start();
    UpdateTitle();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildButtons() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelMain"));
    auto* row = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    row->addLayout(left);

    dataGroup_ = new QGroupBox(QStringLiteral("Datenverwaltung"), central);
    dataGroup_->setObjectName(QStringLiteral("GroupDatenverwaltung"));
    auto* dataLayout = new QVBoxLayout(dataGroup_);
    buttons_[WindowEntry::Customers] =
        MakeButton(dataGroup_, "BtCustomer", "Kunden und\nAnlagen",
                   "Öffnet Kunden und Anlagentabellen\nMessungen sind Anlagen zugeordnet");
    buttons_[WindowEntry::Measurements] =
        MakeButton(dataGroup_, "BtMeasurements", "Messungen",
                   "Öffnet Tabelle mit allen Messungen.\nMessungen können Anlagen / "
                   "Kunden\nzugeordnet werden.");
    buttons_[WindowEntry::Inspectors] =
        MakeButton(dataGroup_, "BtInspector", "Prüfer", "Öffnet Stammtabelle für Prüfer");
    for (WindowEntry entry :
         {WindowEntry::Customers, WindowEntry::Measurements, WindowEntry::Inspectors})
        dataLayout->addWidget(buttons_[entry]);
    // Stays hidden until EnableDataWork shows it, like the instrument group below.
    dataGroup_->hide();

    instrumentGroup_ = new QGroupBox(QStringLiteral("Gerätekommunikation"), central);
    instrumentGroup_->setObjectName(QStringLiteral("GroupGeraetekommunikation"));
    auto* instrumentLayout = new QVBoxLayout(instrumentGroup_);
    buttons_[WindowEntry::InstrumentDialog] =
        MakeButton(instrumentGroup_, "BtGetData", "Datenaustausch\nMessgerät, Cloud",
                   "Dialog für den Datenaustausch mit dem Messgerät");
    buttons_[WindowEntry::Sync] =
        MakeButton(instrumentGroup_, "BtAbgleich", "Datenabgleich\nMessgerät <-> PC",
                   "Abgleich der Kundenstammdaten aus \ndem Messgerät mit den Bestandsdaten.\n"
                   "Aktualisierung der Bestandsdaten.");
    instrumentLayout->addWidget(buttons_[WindowEntry::InstrumentDialog]);
    instrumentLayout->addWidget(buttons_[WindowEntry::Sync]);
    instrumentGroup_->hide();

    generalGroup_ = new QGroupBox(QStringLiteral("Allgemein"), central);
    generalGroup_->setObjectName(QStringLiteral("GroupAllgemein"));
    auto* generalLayout = new QVBoxLayout(generalGroup_);
    QPushButton* exitButton = MakeButton(generalGroup_, "BtExit", "Beenden", "Programm beenden");
    // This button is not in buttons_, so EnableRegisteredEntries does not reach it and it must be
    // enabled here. The program can thus be left before data work is enabled.
    exitButton->setEnabled(true);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    generalLayout->addWidget(exitButton);

    left->addWidget(dataGroup_);
    left->addWidget(instrumentGroup_);
    left->addWidget(generalGroup_);
    left->addStretch();

    // The workspace: the product's name on an empty background while no
    // view is open, the tabs of the views otherwise.
    workspace_ = new QStackedWidget(central);
    backdrop_ = new QLabel(workspace_);
    // Product and maker names: the same in every language.
    backdrop_->setObjectName(QStringLiteral("ValueBackdrop"));
    backdrop_->setAlignment(Qt::AlignCenter);
    backdrop_->setTextFormat(Qt::RichText);
    backdrop_->setText(QStringLiteral(
        "<div style=\"color:#b4bcc6\"><span style=\"font-size:40pt;font-weight:bold\">QUARIN"
        "</span><br/><span style=\"font-size:12pt\">Velmora ZEL</span></div>"));
    workspace_->addWidget(backdrop_);
    tabs_ = new QTabWidget(workspace_);
    tabs_->setObjectName(QStringLiteral("PageControlMain"));
    tabs_->setTabsClosable(true);
    workspace_->addWidget(tabs_);
    workspace_->setCurrentWidget(backdrop_);
    // A tab holds a wrapper page whose direct child widget is the view (see ShowInTab). The close
    // box therefore looks up that child and goes through CloseView, which gives the view the
    // chance to refuse.
    connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
        QWidget* page = tabs_->widget(index);
        const auto views =
            page ? page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly) : QList<QWidget*>{};
        if (!views.isEmpty())
            CloseView(views.front());
    });
    row->addWidget(workspace_, 1);
    setCentralWidget(central);

    // Runs once buttons_ is complete. The entry is copied into the lambda, which is used long
    // after the loop has ended.
    for (auto& [entry, button] : buttons_) {
        const WindowEntry which = entry;
        connect(button, &QPushButton::clicked, this, [this, which] { Open(which); });
    }
}

// Puts the action into actions_, where EnableRegisteredEntries and EntryAction find it, and leaves
// it disabled until then. The returned action lets the caller change it further, for example hide
// it.
QAction* MainWindow::AddEntry(QMenu* menu, const char* name, const char* text, WindowEntry entry) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(false);
    actions_[entry] = action;
    connect(action, &QAction::triggered, this, [this, entry] { Open(entry); });
    return action;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    infoMenu_ = bar->addMenu(QStringLiteral("Info"));
    infoMenu_->setObjectName(QStringLiteral("MenuInfo"));
    AddEntry(infoMenu_, "MenuProgramminfo", "Programminfo", WindowEntry::ProgramInfo);
    AddEntry(infoMenu_, "MenuUpdate", "Update", WindowEntry::Update);
    AddEntry(infoMenu_, "MenuFirmwareUpdater", "Firmware Updater", WindowEntry::FirmwareUpdater);

    configMenu_ = bar->addMenu(QStringLiteral("Konfiguration"));
    configMenu_->setObjectName(QStringLiteral("MenuKonfiguration"));
    AddEntry(configMenu_, "MenuAnmeldung", "Anmeldung", WindowEntry::LoginTable);
    AddEntry(configMenu_, "MenuFirmendaten", "Firmendaten", WindowEntry::CompanyData);
    AddEntry(configMenu_, "MenuSystemeinstellungen", "Systemeinstellungen",
             WindowEntry::SystemSettings);
    deviceMenu_ = configMenu_->addMenu(QStringLiteral("Gerät"));
    deviceMenu_->setObjectName(QStringLiteral("MenuGeraet"));
    AddEntry(deviceMenu_, "MenuLogo", "Logo im Gerät", WindowEntry::InstrumentLogo);
    AddEntry(deviceMenu_, "MenuFusstext", "Drucker Fusstext im Messgerät", WindowEntry::FooterText);
    AddEntry(deviceMenu_, "MenuChecklisten", "Checklisten", WindowEntry::Checklists);
    AddEntry(configMenu_, "MenuDatenbankManager", "Datenbank Manager",
             WindowEntry::DatabaseManager);
    AddEntry(configMenu_, "MenuProzess", "Prozess", WindowEntry::TemplateProcessor);
    AddEntry(configMenu_, "MenuDiagnose", "Diagnose", WindowEntry::Diagnosis)->setVisible(false);
    // Starts hidden; PrepareShow reveals it when ProgramMode is above 1.
    AddEntry(configMenu_, "MenuSprachverwaltung", "Sprachverwaltung", WindowEntry::LanguageEditor)
        ->setVisible(false);
    // Disables the menu as a whole, whatever the state of its entries; EnableDataWork turns it on.
    configMenu_->setEnabled(false);

    dataMenu_ = bar->addMenu(QStringLiteral("Datenverwaltung"));
    dataMenu_->setObjectName(QStringLiteral("MenuDatenverwaltung"));
    AddEntry(dataMenu_, "MenuDatenuebernahme", "Datenübernahme", WindowEntry::DataTakeover);
    AddEntry(dataMenu_, "MenuImportExport", "Import / Export", WindowEntry::ImportExport);
    dataMenu_->setEnabled(false);

    // The help entry is the menu itself: it opens the help on a click.
    helpAction_ = bar->addAction(QStringLiteral("Hilfe"));
    helpAction_->setObjectName(QStringLiteral("MenuHilfe"));
    connect(helpAction_, &QAction::triggered, this, [this] { OpenHelpTopic(kHelpTopic); });

    languageMenu_ = bar->addMenu(QStringLiteral("Sprache"));
    languageMenu_->setObjectName(QStringLiteral("MenuSprache"));
    languageGroup_ = new QActionGroup(this);
    languageGroup_->setExclusive(true);
    for (const LanguageInfo& info : kLanguages) {
        QAction* action = languageMenu_->addAction(QString::fromUtf8(info.menuText));
        action->setObjectName(QString::fromLatin1(info.menuName));
        action->setCheckable(true);
        // LanguageAction compares this value to find the entry for a language code, so it must be
        // the code from the table.
        action->setData(QString::fromLatin1(info.code));
        languageGroup_->addAction(action);
        const QString code = QString::fromLatin1(info.code);
        connect(action, &QAction::triggered, this, [this, code] { ChooseLanguage(code); });
    }
    // setChecked does not emit triggered, so marking the current language does not run
    // ChooseLanguage.
    LanguageAction(config_.LanguageCode)->setChecked(true);
    languageMenu_->setEnabled(false);
}

// The code is first mapped to an entry of the language table, so the comparison is made with the
// table's own spelling. The first entry is the fallback, which requires at least one language in
// the menu.
QAction* MainWindow::LanguageAction(const QString& code) const {
    const QString wanted = QString::fromLatin1(LanguageForCode(code).code);
    for (QAction* action : languageGroup_->actions()) {
        if (action->data().toString() == wanted)
            return action;
    }
    return languageGroup_->actions().front();
}

// Safe to repeat: both states are worked out anew from the registry. The constructor calls it, and
// EnableDataWork calls it again.
void MainWindow::EnableRegisteredEntries() {
    for (auto& [entry, button] : buttons_)
        button->setEnabled(registry_.Find(entry) != nullptr);
    for (auto& [entry, action] : actions_)
        action->setEnabled(registry_.Find(entry) != nullptr);
}

// With version "1.0" and ProgramMode 2 the title is "Velmora ZEL QUARIN 1.0 Service"; mode 3 adds
// "Entwicklung" instead, and other modes add nothing after the space.
void MainWindow::UpdateTitle() {
    QString title = QStringLiteral("Velmora ZEL QUARIN ") + config_.ProgramVersion + u' ';
    if (config_.ProgramMode == 2)
        title += QStringLiteral("Service");
    if (config_.ProgramMode == 3)
        title += QStringLiteral("Entwicklung");
    setWindowTitle(title);
}

// Takes over ProgramMode as it stands at the time of the call, for the language editor's menu
// entry and for the title.
void MainWindow::PrepareShow() {
    actions_[WindowEntry::LanguageEditor]->setVisible(config_.ProgramMode > 1);
    UpdateTitle();
}

void MainWindow::ApplyLanguage() {
    // SetLanguage returns a code that is written back, so the configuration and the menu mark
    // below follow the service's answer and not merely the request.
    SetConfigLanguage(config_, language_.SetLanguage(config_.LanguageCode));
    LanguageAction(config_.LanguageCode)->setChecked(true);
    language_.Enable();
    TranslateWidgetTree(language_, this, kWindowName);
    // Set again after the translation, which may have replaced the title with the window's plain
    // text.
    UpdateTitle();
    for (const OpenViewEntry& open : openViews_)
        TranslateView(open);
}

// Translates one view under its own object name and renews its tab caption. The caption's key is
// the name with "_C" added, so "FormMDat" is looked up as "FormMDat_C".
void MainWindow::TranslateView(const OpenViewEntry& open) {
    const QString name = open.view->objectName();
    TranslateWidgetTree(language_, open.view, name);
    // The tab widget knows the wrapper page, not the view, hence the parent. The index is -1 if
    // the page is no longer in a tab.
    const int index = tabs_->indexOf(open.view->parentWidget());
    if (index >= 0)
        tabs_->setTabText(index, language_.GetText(name, name + QStringLiteral("_C")));
    // The two measurement detail frames share the texts of the first.
    if (name.compare(QStringLiteral("FormMDat"), Qt::CaseInsensitive) == 0)
        TranslateWindowAs(language_, QStringLiteral("FrameMessung1"),
                          QStringLiteral("Framemessung1"));
    if (name.compare(QStringLiteral("FrameMess"), Qt::CaseInsensitive) == 0)
        TranslateWindowAs(language_, QStringLiteral("FrameMessung1"),
                          QStringLiteral("FrameMessung2"));
}

// Changes the running configuration; the choice reaches the user settings in closeEvent.
void MainWindow::ChooseLanguage(const QString& code) {
    config_.LanguageCode = code;
    ApplyLanguage();
}

void MainWindow::SecondStart(const QStringList& lines) {
    // raise() and activateWindow() do not restore a minimized window, so that must happen first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    timer_.SecondStart(ParseSecondStart(lines));
}

// Returns false when the entry has no registration, the main database is missing, or a view could
// not be created. For dialogs and tool windows true means that the request was passed on, not that
// a window appeared.
bool MainWindow::Open(WindowEntry entry) {
    const WindowRegistration* registration = registry_.Find(entry);
    if (!registration)
        return false;
    // The update may replace the program: nothing else may stay open.
    if (entry == WindowEntry::Update)
        CloseOtherWindows();
    if (registration->kind == WindowKind::ModalDialog) {
        ShowDialog(*registration, QString());
        return true;
    }
    if (registration->kind == WindowKind::ToolWindow) {
        ShowToolWindow(*registration);
        return true;
    }
    // An entry has at most one listed view, and a second request brings it to the front. A view
    // waiting for its release is no longer listed, so a new one is created beside it.
    if (QWidget* open = OpenView(entry)) {
        ActivateTab(open);
        return true;
    }
    // Data views need the main database.
    if (!data_.Main())
        return false;
    std::unique_ptr<QWidget> view = registration->create(context_);
    if (!view)
        return false;
    view->setObjectName(registration->name);
    MarkAsFrame(view.get());
    QWidget* shown = view.release();  // the tab page owns it from here
    ShowInTab(shown,
              language_.GetText(registration->name, registration->name + QStringLiteral("_C")));
    // ShowInTab has just added its record at the end without an entry, so this must run before
    // another view is added. Without it OpenView would not find the view, and the next click would
    // open a second tab.
    openViews_.back().entry = entry;
    TranslateWidgetTree(language_, shown, registration->name);
    return true;
}

// Creates the dialog, prepares it and shows it. In the normal case the call returns after the
// dialog has closed, and the unique_ptr then frees it.
void MainWindow::ShowDialog(const WindowRegistration& registration, const QString& startFile) {
    std::unique_ptr<QWidget> widget = registration.create(context_);
    auto* dialog = qobject_cast<QDialog*>(widget.get());
    if (!dialog)
        return;
    dialog->setObjectName(registration.name);
    // The window flags must be passed along, because setParent without them would make the dialog
    // an embedded child of the main window.
    dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
    TranslateWidgetTree(language_, dialog, registration.name);
    // The file is handed over before the dialog is shown, and only to dialogs that implement
    // StartFileTarget.
    if (!startFile.isEmpty()) {
        if (auto* target = dynamic_cast<StartFileTarget*>(dialog))
            target->ImportStartFile(startFile);
    }
    // While the language editor is open, a dialog must not block it: the
    // texts are harvested from and applied to the open dialog.
    if (LanguageEditorOpen()) {
        // show() returns at once, so the unique_ptr must let go here or it would delete the dialog
        // on return. From then on closing the dialog deletes it.
        widget.release();
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return;
    }
    dialog->exec();
}

// Brings a visible window of the same object name to the front, or creates one. The registration's
// name is therefore what keeps a tool window from opening twice.
QWidget* MainWindow::ShowToolWindow(const WindowRegistration& registration) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == registration.name && top->isVisible()) {
            top->raise();
            top->activateWindow();
            return top;
        }
    }
    std::unique_ptr<QWidget> widget = registration.create(context_);
    if (!widget)
        return nullptr;
    widget->setObjectName(registration.name);
    TranslateWidgetTree(language_, widget.get(), registration.name);
    // Qt owns it from here: freed when it is closed. Beside a modal dialog
    // only that dialog's own windows take input, so it belongs to the dialog.
    QWidget* window = widget.release();
    QWidget* owner = QApplication::activeModalWidget();
    // Qt::Window keeps it a separate window although it has a parent. Changing the parent hides a
    // widget, so show() must come after this.
    window->setParent(owner != nullptr ? owner : this, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void MainWindow::OpenLanguageEditorAt(const QString& windowName) {
    const WindowRegistration* editor = registry_.Find(WindowEntry::LanguageEditor);
    // Applies the same ProgramMode limit as eventFilter, so other callers are held to it as well.
    if (editor == nullptr || config_.ProgramMode < 2)
        return;
    QWidget* window = ShowToolWindow(*editor);
    if (auto* target = dynamic_cast<WindowSelectTarget*>(window); target && !windowName.isEmpty())
        target->SelectWindow(windowName);
}

// Installed on the application, so it sees events for other objects too and must let go of
// whatever is not the hot key. Key presses also arrive for objects that are not widgets; those are
// passed on, and the widget's own event is the one acted upon.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The modifiers must be exactly Ctrl: with Shift held as well, the key goes its normal way.
    if (key->key() != kLanguageEditorKey || key->modifiers() != Qt::ControlModifier ||
        widget == nullptr || config_.ProgramMode < 2)
        return QMainWindow::eventFilter(watched, event);
    const QString name = TextWindowOf(widget);
    if (!name.isEmpty())
        OpenLanguageEditorAt(name);
    // The key is used up even if no window name was found, as when it was pressed in the language
    // editor itself.
    return true;
}

QString MainWindow::TextWindowOf(const QWidget* active) const {
    if (active != nullptr && active != this) {
        const QWidget* window = active->window();
        // The editor gives an empty name, so pressing the hot key inside it does not select the
        // editor's own texts.
        if (const WindowRegistration* editor = registry_.Find(WindowEntry::LanguageEditor);
            editor != nullptr && window->objectName() == editor->name)
            return {};
        return window->objectName();
    }
    const QWidget* page = tabs_->currentWidget();
    for (const OpenViewEntry& open : openViews_) {
        if (page != nullptr && (open.view == page || open.view->parentWidget() == page))
            return open.view->objectName();
    }
    return kWindowName;
}

// Views added without an entry hold std::nullopt, which equals no WindowEntry, so they are not
// found here.
QWidget* MainWindow::OpenView(WindowEntry entry) const {
    for (const OpenViewEntry& open : openViews_) {
        if (open.entry == entry)
            return open.view;
    }
    return nullptr;
}

QStringList MainWindow::OpenViewNames() const {
    QStringList names;
    for (const OpenViewEntry& open : openViews_)
        names << open.view->objectName();
    return names;
}

// Gives null for entries that have no button, such as Update, which has a menu entry alone.
QPushButton* MainWindow::EntryButton(WindowEntry entry) const {
    const auto it = buttons_.find(entry);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* MainWindow::EntryAction(WindowEntry entry) const {
    const auto it = actions_.find(entry);
    return it == actions_.end() ? nullptr : it->second;
}

// True means that the view agreed, or has no guard, and its release was requested. The widget
// itself still exists until ReleaseClosedViews deletes its page.
bool MainWindow::CloseView(QWidget* view) {
    if (!view)
        return false;
    if (auto* guard = dynamic_cast<CloseGuard*>(view); guard && !guard->MayClose())
        return false;
    ReleaseTab(view);
    return true;
}

bool MainWindow::OpenViewsMayClose() {
    // A copy: a view's question may open or close other views.
    const std::vector<OpenViewEntry> open = openViews_;
    for (const OpenViewEntry& entry : open) {
        if (auto* guard = dynamic_cast<CloseGuard*>(entry.view); guard && !guard->MayClose()) {
            // Brings the refusing view to the front so the user sees which one stopped the
            // closing; later views are not asked.
            ActivateTab(entry.view);
            return false;
        }
    }
    return true;
}

// Wraps the view in a page of its own, which becomes the tab. The tab widget owns the page and the
// page owns the view, so deleting the page later frees both.
void MainWindow::ShowInTab(QWidget* view, const QString& caption) {
    workspace_->setCurrentWidget(tabs_);
    // The names in use are collected before the new page is added, so that NextTabName can choose
    // from the existing ones.
    QStringList names;
    for (int i = 0; i < tabs_->count(); ++i)
        names << tabs_->widget(i)->objectName();
    auto* page = new QWidget;
    page->setObjectName(NextTabName(names));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    view->setParent(page);
    layout->addWidget(view);
    view->show();
    const int index = tabs_->addTab(page, caption);
    tabs_->setCurrentIndex(index);
    // Open names the entry; a view put here by other code has none.
    openViews_.push_back({std::nullopt, view});
}

void MainWindow::ActivateTab(QWidget* view) {
    if (!view)
        return;
    const int index = tabs_->indexOf(view->parentWidget());
    if (index >= 0)
        tabs_->setCurrentIndex(index);
}

// Marks a view's page for deletion instead of deleting it here, so a view may request its own
// closing from one of its handlers without being destroyed while that code runs.
void MainWindow::ReleaseTab(QWidget* view) {
    if (!view)
        return;
    QWidget* page = view->parentWidget();
    if (!page || tabs_->indexOf(page) < 0)
        return;
    // A second request for the same page is dropped; two records would lead to deleting the page
    // twice.
    for (const PendingRelease& pending : pendingReleases_) {
        if (pending.page == page)
            return;
    }
    // Several views may close in one tick (closing a customer closes its
    // measurement list too): each gets its own pending release.
    pendingReleases_.push_back({page, 1});
    std::erase_if(openViews_, [view](const OpenViewEntry& open) { return open.view == view; });
}

// Each call counts the pending releases down by one. ReleaseTab enters them with 1, so the next
// call brings them to 0 and their pages are deleted.
void MainWindow::ReleaseClosedViews() {
    std::vector<QWidget*> due;
    for (PendingRelease& pending : pendingReleases_) {
        if (--pending.countdown <= 0)
            due.push_back(pending.page);
    }
    if (due.empty())
        return;
    // The records go before the pages are deleted, so pendingReleases_ holds no pointer to a
    // deleted page and is not being walked while destructors run.
    std::erase_if(pendingReleases_, [](const PendingRelease& p) { return p.countdown <= 0; });
    for (QWidget* page : due) {
        const int index = tabs_->indexOf(page);
        // removeTab takes the page out but does not delete it, so the delete below is still
        // needed.
        if (index >= 0)
            tabs_->removeTab(index);
        delete page;
    }
    if (tabs_->count() == 0)
        workspace_->setCurrentWidget(backdrop_);
}

// An empty path means there is no help page for the topic, and an error is shown instead.
// Otherwise the help window is reused if it has the right owner: the active modal dialog, or this
// window if there is none.
void MainWindow::OpenHelpTopic(int topic) {
    const QString page = HelpPagePath(config_.ProgramFolder, config_.LanguageCode, topic);
    if (page.isEmpty()) {
        services_.prompter.ShowError(services_.Text(kWindowName, u"@KEINEHILFE"));
        return;
    }
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = this;
    // A window that belongs to another window is replaced: beside a modal
    // dialog only its own children take input.
    if (help_ && help_->parentWidget() != owner) {
        help_->close();
        help_.clear();
    }
    if (!help_) {
        help_ = new HelpWindow(language_, owner);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->ShowPage(page);
}

// Does nothing unless a start routine has been set. The timer's start-up state is reset and
// ticking resumes before that routine runs.
void MainWindow::RunStartAgain() {
    if (!startAgain_)
        return;
    timer_.RestartStartup();
    tickTimer_.start();
    startAgain_();
}

void MainWindow::SetStatusText(const QString& text) {
    statusBar()->showMessage(text);
}

void MainWindow::LoadCompanyPrintData() {
    data_.LoadCompanyPrintData();
}

// If no database manager is registered, the user gets an error that names the configured database
// path on a second line.
void MainWindow::OpenDatabaseManager() {
    if (const WindowRegistration* manager = registry_.Find(WindowEntry::DatabaseManager)) {
        ShowDialog(*manager, QString());
        return;
    }
    services_.prompter.ShowError(services_.Text(kWindowName, u"@KEINEDATENBANK") + u'\n' +
                                 config_.MainDatabasePath);
}

// Lifts what BuildButtons and BuildMenus held back. The groups are shown first, and then the two
// buttons that depend on TD6Edition are shown or hidden within them.
void MainWindow::EnableDataWork() {
    dataWorkEnabled_ = true;
    dataGroup_->show();
    instrumentGroup_->show();
    configMenu_->setEnabled(true);
    languageMenu_->setEnabled(true);
    dataMenu_->setEnabled(true);
    buttons_[WindowEntry::Sync]->setVisible(!config_.TD6Edition);
    buttons_[WindowEntry::Inspectors]->setVisible(!config_.TD6Edition);
    EnableRegisteredEntries();
}

// Open reports success but does not hand out the view, so it is looked up again. A view that does
// not implement StartCustomerTarget is simply left open.
void MainWindow::OpenStartCustomer(const QString& customerNr, const QString& installationNr) {
    if (!Open(WindowEntry::Customers))
        return;
    if (auto* target = dynamic_cast<StartCustomerTarget*>(OpenView(WindowEntry::Customers)))
        target->ShowStartCustomer(customerNr, installationNr);
}

void MainWindow::ImportStartFile(const QString& path) {
    if (const WindowRegistration* dialog = registry_.Find(WindowEntry::InstrumentDialog))
        ShowDialog(*dialog, path);
}

void MainWindow::CloseOtherWindows() {
    // Hidden top-level windows are passed over. close() sends the usual close event, so a window
    // can still refuse.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The start window stays: closing it would leave start-up unfinished.
        if (top != this && top->isVisible() && top->objectName() != QStringLiteral("FormStart"))
            top->close();
    }
}

// Goes straight to ShowDialog and so, unlike Open with the same entry, does not close the other
// windows first.
void MainWindow::ShowUpdateWindow() {
    if (const WindowRegistration* update = registry_.Find(WindowEntry::Update))
        ShowDialog(*update, QString());
}

// The views are asked before anything is saved, so a refusal leaves the window open and the stored
// settings unchanged.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!OpenViewsMayClose()) {
        event->ignore();
        return;
    }
    SavePlacement(*this, kSettingsGroup);
    // Stores the language chosen during the session. Placement and language are both set before
    // Sync, and EndProgram comes last so that the settings are handled before the end is
    // requested.
    prefs::SetLanguage(config_.LanguageCode);
    UserSettings::Instance().Sync();
    event->accept();
    services_.end.EndProgram(0);
}

}  // namespace quarin
