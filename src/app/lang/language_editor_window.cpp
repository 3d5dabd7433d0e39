/*
 * Builds and drives an editor for translated texts: a tree of windows and script groups, a grid
 * with one row per text id and one column per language, and a source panel shown in program mode
 * 3. Double-clicking a tree child sets window_, ReloadRows copies its rows into rows_ and the
 * grid, and a cell edit goes to store_ first and to rows_ after. Grid row numbers double as
 * indexes into rows_, so code that adds or removes rows reloads both. Database work runs through
 * Guard, which turns a missing store or a DbError into a message. The source panel holds either a
 * plain file or a report script; scriptMode_ tells them apart and decides how text is saved and
 * what gets inserted.
 */
#include "app/lang/language_editor_window.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/lang/window_harvest.h"
#include "app/lang/window_translation.h"
#include "app/shell/named_widgets.h"
#include "app/shell/window_context.h"
#include "app/shell/window_placement.h"
#include "app/shell/window_registry.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "db/db_error.h"
#include "lang/language_service.h"
#include "lang/languages.h"
#include "reports/template_editor_session.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/installation_config.h"
#include "shell/user_settings.h"

namespace quarin {
namespace {

// The window placement and the last opened source file share this settings group, so a new name
// would lose both.
const QString kPlacementGroup = QStringLiteral("EditLang");
const QString kLastFile = QStringLiteral("LastSourceFile");
// Grid column 0 holds the id, so text c sits in grid column c + 1 and the grid is 1 + 6 = 7
// columns wide. The number has to match the size of the texts array, which NewText passes with six
// entries.
constexpr int kTextColumns = 6;

}  // namespace

// Takes ownership of store and scripts. Both may be null: without a store the tree stays empty and
// Guard reports it, without scripts LoadScript and SaveScript say that there is none. Widgets are
// created before the connections, and ApplyMode and BuildTree come last because they use the
// finished widgets.
LanguageEditorWindow::LanguageEditorWindow(WindowContext& context,
                                           std::unique_ptr<LanguageEditorStore> store,
                                           std::unique_ptr<ReportScripts> scripts, QWidget* parent)
    : QWidget(parent), context_(context), store_(std::move(store)), scripts_(std::move(scripts)) {
    // The same id is used by Text to look up this window's messages.
    setObjectName(QStringLiteral("FormEditLang"));
    setWindowTitle(QStringLiteral("Program language Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);
    pages_ = Named(new QTabWidget(splitter), "PageControl1");

    // The tree page.
    auto* treePage = Named(new QWidget(pages_), "TabTree");
    auto* treeLayout = new QVBoxLayout(treePage);
    tree_ = Named(new QTreeWidget(treePage), "TreeWindows");
    tree_->setHeaderHidden(true);
    treeLayout->addWidget(tree_);
    auto* treeButtons = new QHBoxLayout;
    newWindow_ = NamedButton(treePage, "BtNewWindow", QStringLiteral("New Record"));
    newWindow_->setEnabled(false);
    QPushButton* check = NamedButton(treePage, "BtCheckWindows", QStringLiteral("Check windows"));
    import_ = NamedButton(treePage, "BtImport", QStringLiteral("Import"));
    QPushButton* mail = NamedButton(treePage, "BtMail", QStringLiteral("Send files by email"));
    for (QPushButton* b : {newWindow_, check, import_, mail})
        treeButtons->addWidget(b);
    treeButtons->addStretch();
    treeLayout->addLayout(treeButtons);
    pages_->addTab(treePage, QStringLiteral("Windows"));

    // The window page.
    auto* windowPage = Named(new QWidget(pages_), "TabWindow");
    auto* windowLayout = new QVBoxLayout(windowPage);
    heading_ = new QLabel(windowPage);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    windowLayout->addWidget(heading_);
    grid_ = Named(new QTableWidget(0, 1 + kTextColumns, windowPage), "GridTexts");
    QStringList headers{QStringLiteral("ID")};
    // The heading over text c is the code of entry c in kLanguages, so the order there must agree
    // with the order of the texts in a row.
    for (const LanguageInfo& info : kLanguages)
        headers << QString::fromLatin1(info.code);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setDefaultSectionSize(150);
    windowLayout->addWidget(grid_, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(NamedLabel(windowPage, "LabelSearch", QStringLiteral("Search")));
    search_ = NamedEdit(windowPage, "EditSearch");
    searchRow->addWidget(search_, 1);
    QPushButton* findFirst = NamedButton(windowPage, "BtFindFirst", QStringLiteral(">|"));
    QPushButton* findNext = NamedButton(windowPage, "BtFindNext", QStringLiteral(">>|"));
    searchRow->addWidget(findFirst);
    searchRow->addWidget(findNext);
    windowLayout->addLayout(searchRow);
    auto* rowButtons = new QHBoxLayout;
    QPushButton* newRow = NamedButton(windowPage, "BtNewRow", QStringLiteral("New Record"));
    QPushButton* remove = NamedButton(windowPage, "BtDelete", QStringLiteral("Löschen"));
    QPushButton* clear = NamedButton(windowPage, "BtClear", QStringLiteral("Clear"));
    QPushButton* harvest = NamedButton(windowPage, "BtHarvest", QStringLiteral("Get from window"));
    QPushButton* apply = NamedButton(windowPage, "BtApply", QStringLiteral("Apply to window"));
    QPushButton* copy = NamedButton(windowPage, "BtCopy", QStringLiteral("Copy"));
    QPushButton* paste = NamedButton(windowPage, "BtPaste", QStringLiteral("Paste"));
    QPushButton* clearClip = NamedButton(windowPage, "BtClearClip", QStringLiteral("Clear Clipb."));
    for (QPushButton* b : {newRow, remove, clear, harvest, apply, copy, paste, clearClip})
        rowButtons->addWidget(b);
    rowButtons->addStretch();
    windowLayout->addLayout(rowButtons);
    pages_->addTab(windowPage, QStringLiteral("Window"));

    // The developers' source panel.
    sourcePanel_ = Named(new QWidget(splitter), "PanelSource");
    auto* sourceLayout = new QVBoxLayout(sourcePanel_);
    auto* fileButtons = new QHBoxLayout;
    QPushButton* openFile = NamedButton(sourcePanel_, "BtOpenFile", QStringLiteral("Öffnen"));
    QPushButton* saveFile = NamedButton(sourcePanel_, "BtSaveFile", QStringLiteral("Speichern"));
    QPushButton* closeFile = NamedButton(sourcePanel_, "BtCloseFile", QStringLiteral("Schliessen"));
    for (QPushButton* b : {openFile, saveFile, closeFile})
        fileButtons->addWidget(b);
    fileButtons->addStretch();
    sourceLayout->addLayout(fileButtons);
    sourceName_ = new QLabel(sourcePanel_);
    sourceLayout->addWidget(sourceName_);
    source_ = Named(new QPlainTextEdit(sourcePanel_), "MemoSource");
    source_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sourceLayout->addWidget(source_);
    auto* sourceButtons = new QHBoxLayout;
    QPushButton* newText = NamedButton(sourcePanel_, "BtNewText", QStringLiteral("New"));
    QPushButton* setText = NamedButton(sourcePanel_, "BtSetText", QStringLiteral("Set"));
    QPushButton* checkSource = NamedButton(sourcePanel_, "BtCheckSource", QStringLiteral("Prüfen"));
    QPushButton* loadScript =
        NamedButton(sourcePanel_, "BtLoadScript", QStringLiteral("Load Script"));
    QPushButton* saveScript =
        NamedButton(sourcePanel_, "BtSaveScript", QStringLiteral("Save Script"));
    for (QPushButton* b : {newText, setText, checkSource, loadScript, saveScript})
        sourceButtons->addWidget(b);
    sourceButtons->addStretch();
    sourceLayout->addLayout(sourceButtons);

    // These buttons work in program mode 3 alone. Searching, copying, pasting, applying and
    // editing cells stay open in other modes.
    developerButtons_ = {check, import_, newWindow_, newRow, harvest, clear, remove};

    // The item is null when nothing is current. group_ changes just on a root item, so choosing a
    // child leaves it at the last root, but the button for a new record is then disabled.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const bool root = item && !item->parent();
        if (root)
            group_ = item->data(0, Qt::UserRole + 1).toString();
        newWindow_->setEnabled(root && context_.config.ProgramMode == 3);
    });
    // Roots carry no window id under UserRole, so a double click on them must not reach
    // SelectWindow.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            SelectWindow(item->data(0, Qt::UserRole).toString());
    });
    // cellChanged also fires when the program fills the grid; CellEdited tells the two apart by
    // filling_.
    connect(grid_, &QTableWidget::cellChanged, this, &LanguageEditorWindow::CellEdited);
    // Enter in a text stores it (cellChanged) and goes on to the next row,
    // so a column is translated row after row.
    connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's delegate sends SubmitModelCache for Enter, while Tab, Escape and loss of
                // focus come with other hints and do not move down from here. In a grid of 5 rows,
                // Enter in row 3 goes to row 4, and in row 4 it stays, since 4 + 1 < 5 is false.
                const int row = grid_->currentRow();
                if (hint == QAbstractItemDelegate::SubmitModelCache && row >= 0 &&
                    row + 1 < grid_->rowCount())
                    grid_->setCurrentCell(row + 1, grid_->currentColumn());
            });
    connect(newWindow_, &QPushButton::clicked, this, &LanguageEditorWindow::NewWindowRecord);
    connect(check, &QPushButton::clicked, this, &LanguageEditorWindow::CheckWindows);
    connect(import_, &QPushButton::clicked, this, &LanguageEditorWindow::ImportFrench);
    connect(mail, &QPushButton::clicked, this, &LanguageEditorWindow::SendByMail);
    connect(newRow, &QPushButton::clicked, this, &LanguageEditorWindow::NewRow);
    connect(remove, &QPushButton::clicked, this, &LanguageEditorWindow::DeleteRow);
    connect(clear, &QPushButton::clicked, this, &LanguageEditorWindow::ClearWindow);
    connect(harvest, &QPushButton::clicked, this, &LanguageEditorWindow::Harvest);
    connect(apply, &QPushButton::clicked, this, &LanguageEditorWindow::ApplyToWindow);
    connect(findFirst, &QPushButton::clicked, this, &LanguageEditorWindow::FindFirst);
    connect(findNext, &QPushButton::clicked, this, &LanguageEditorWindow::FindNext);
    connect(copy, &QPushButton::clicked, this, &LanguageEditorWindow::Copy);
    connect(paste, &QPushButton::clicked, this, &LanguageEditorWindow::Paste);
    connect(clearClip, &QPushButton::clicked, this, &LanguageEditorWindow::ClearClipboard);
    connect(newText, &QPushButton::clicked, this, &LanguageEditorWindow::NewText);
    connect(setText, &QPushButton::clicked, this, &LanguageEditorWindow::SetText);
    connect(checkSource, &QPushButton::clicked, this, &LanguageEditorWindow::CheckSource);
    connect(loadScript, &QPushButton::clicked, this, &LanguageEditorWindow::LoadScript);
    connect(saveScript, &QPushButton::clicked, this, [this] { SaveScript(); });
    connect(openFile, &QPushButton::clicked, this, &LanguageEditorWindow::OpenSourceFile);
    // Does nothing while a script is shown, since scripts have their own save button and path.
    connect(saveFile, &QPushButton::clicked, this, [this] {
        if (!scriptMode_ && !sourceFile_.isEmpty() &&
            context_.services.prompter.AskYesNo(Text(u"@SAVEFILE").arg(sourceFile_)))
            SaveSourceFile();
    });
    connect(closeFile, &QPushButton::clicked, this, &LanguageEditorWindow::CloseSourceFile);

    ApplyMode();
    BuildTree();
    // Set before RestorePlacement, so this size is the default that a stored placement can
    // replace.
    resize(1100, 600);
    RestorePlacement(*this, kPlacementGroup);
}

// Members such as rows_ and store_ are destroyed before the QWidget base deletes the child
// widgets. A late cellChanged or closeEditor would therefore run code on members that are already
// gone.
LanguageEditorWindow::~LanguageEditorWindow() {
    // An open cell editor is closed while the children go: nothing of this
    // window may answer that any more.
    grid_->itemDelegate()->disconnect(this);
    grid_->disconnect(this);
}

// Does not touch store_, so Guard can call it while store_ is null.
QString LanguageEditorWindow::Text(QStringView key) const {
    return context_.services.Text(u"FormEditLang", key);
}

void LanguageEditorWindow::ApplyMode() {
    const bool developer = context_.config.ProgramMode == 3;
    for (QPushButton* b : developerButtons_)
        b->setEnabled(developer);
    // In mode 3 the loop has just enabled this button too. It has to wait until a tree root is
    // current, because that is what sets group_.
    newWindow_->setEnabled(false);
    import_->setVisible(developer);
    sourcePanel_->setVisible(developer);
}

// Runs work and returns true when it ends without a DbError, which includes an early return inside
// work. With no store, work is not run at all. Other exception types pass through. Callers whose
// next step depends on the result must test the return value; the rest go on and reload whatever
// the store holds.
bool LanguageEditorWindow::Guard(const std::function<void()>& work) {
    if (!store_) {
        context_.services.prompter.ShowError(Text(u"@NOLANGUAGEDB"));
        return false;
    }
    try {
        work();
        return true;
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
        return false;
    }
}

void LanguageEditorWindow::BuildTree() {
    tree_->clear();
    // Tested here although Guard does it too, so that opening the editor without a database gives
    // an empty tree and no error message.
    if (!store_)
        return;
    // The letter is the group value handed to Windows and AddWindow; the second string is just the
    // title shown.
    const std::pair<const char*, const char*> roots[] = {{"W", "Windows"},
                                                         {"R", "Print script files"}};
    Guard([&] {
        for (const auto& [group, title] : roots) {
            auto* root = new QTreeWidgetItem(tree_, {QString::fromLatin1(title)});
            root->setData(0, Qt::UserRole + 1, QString::fromLatin1(group));
            for (const LanguageWindowRow& row : store_->Windows(QString::fromLatin1(group))) {
                auto* child = new QTreeWidgetItem(root, {row.caption});
                // UserRole holds the window id and UserRole + 1 the group. Roots set the group
                // alone, and the handlers in the constructor rely on this layout.
                child->setData(0, Qt::UserRole, row.windowId);
                child->setData(0, Qt::UserRole + 1, row.group);
            }
            root->setExpanded(true);
        }
    });
}

// window_ must be set before ReloadRows, which reads it to choose the rows. Page 1 is the window
// page, added second in the constructor.
void LanguageEditorWindow::SelectWindow(const QString& windowId) {
    window_ = windowId;
    heading_->setText(windowId);
    ReloadRows(0);
    pages_->setCurrentIndex(1);
}

int LanguageEditorWindow::CurrentRow() const {
    return grid_->currentRow();
}

void LanguageEditorWindow::SetCurrentRow(int row) {
    // Column 1 is the first text column; column 0 is the id, which can't be edited.
    grid_->setCurrentCell(row, 1);
}

// Reads the rows of window_ again, rebuilds the grid and makes row select current, moved into
// range if needed. After deleting row 4 of 5, select is 4 but the last row is now 3, so row 3
// becomes current. With no window chosen the grid is emptied. If reading fails, the assignment
// does not happen and the grid is rebuilt from the old rows_, so both still match.
void LanguageEditorWindow::ReloadRows(int select) {
    Guard([&] {
        rows_ = window_.isEmpty() ? std::vector<LanguageTextEntry>{} : store_->Rows(window_);
    });
    // setItem raises cellChanged for the cells filled here. Without this flag CellEdited would
    // write the loaded texts straight back to the database.
    filling_ = true;
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const LanguageTextEntry& entry = rows_[static_cast<std::size_t>(r)];
        auto* id = new QTableWidgetItem(entry.id);
        id->setFlags(id->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(r, 0, id);
        for (int c = 0; c < kTextColumns; ++c)
            grid_->setItem(r, c + 1,
                           new QTableWidgetItem(entry.texts[static_cast<std::size_t>(c)]));
    }
    filling_ = false;
    // The test for empty is needed: with no rows the upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (!rows_.empty())
        grid_->setCurrentCell(std::clamp(select, 0, static_cast<int>(rows_.size()) - 1), 1);
}

// Stores one edited text. Grid column 3 is text 2, hence column - 1 in both places. Column 0 is
// the id and is ignored, as are changes made while ReloadRows fills the grid.
void LanguageEditorWindow::CellEdited(int row, int column) {
    if (filling_ || column < 1 || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    LanguageTextEntry& entry = rows_[static_cast<std::size_t>(row)];
    const QString text = grid_->item(row, column)->text();
    Guard([&] {
        // The database comes first: if SetText throws, the copy in rows_ keeps the old text, and
        // Copy and the search go on using what is stored.
        store_->SetText(entry.rowId, column - 1, text);
        entry.texts[static_cast<std::size_t>(column - 1)] = text;
    });
}

// Adds a record to the group of the last chosen root. An empty answer counts as cancelled.
void LanguageEditorWindow::NewWindowRecord() {
    const QString id = context_.services.prompter.AskText(
        QStringLiteral("New entry Group ") + group_, QStringLiteral("ID"), QString());
    if (id.isEmpty())
        return;
    Guard([&] {
        // An id that exists already comes back as false, not as an exception, so it needs its own
        // message.
        if (!store_->AddWindow(group_, id))
            context_.services.prompter.ShowError(Text(u"@ENTRYEXISTS").arg(id.toUpper()));
    });
    BuildTree();
}

// Records the id and caption of the windows that exist in the program at this moment, and of the
// frames inside them. topLevelWidgets includes hidden windows, but a window not yet created is not
// found, so it has to be opened before this runs.
void LanguageEditorWindow::CheckWindows() {
    Guard([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            const auto consider = [&](QWidget* w) {
                // The object name becomes the record's id, so unnamed widgets can't be recorded.
                // Names starting with qt_ belong to Qt's internal widgets.
                const QString name = w->objectName();
                if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
                    return;
                // A frame inside a window has no title of its own to show, so its name serves as
                // caption, as it does for a window with an empty title.
                const QString caption = w->isWindow() ? w->windowTitle() : QString();
                store_->SetWindowCaption(name, caption.isEmpty() ? name : caption);
            };
            consider(top);
            for (QWidget* child : top->findChildren<QWidget*>()) {
                if (IsFrame(child))
                    consider(child);
            }
        }
    });
    BuildTree();
}

void LanguageEditorWindow::NewRow() {
    if (window_.isEmpty())
        return;
    const QString id =
        context_.services.prompter.AskText(QStringLiteral("New entry"), QStringLiteral("ID"), {});
    if (id.isEmpty())
        return;
    Guard([&] {
        if (!store_->AddRow(window_, id))
            context_.services.prompter.ShowError(Text(u"@ENTRYEXISTS").arg(id));
    });
    // The argument is the row count before the reload. With 5 rows before and 6 after, 5 is the
    // index of the last row; if nothing was added, it is cut to 4.
    ReloadRows(static_cast<int>(rows_.size()));
}

void LanguageEditorWindow::DeleteRow() {
    const int row = CurrentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    Guard([&] { store_->RemoveRow(rows_[static_cast<std::size_t>(row)].rowId); });
    // The same index now belongs to the row that followed the deleted one, or to the new last row.
    ReloadRows(row);
}

void LanguageEditorWindow::ClearWindow() {
    if (window_.isEmpty() || !context_.services.prompter.AskYesNo(Text(u"@CLEARWINDOW")))
        return;
    Guard([&] { store_->ClearWindow(window_); });
    ReloadRows(0);
}

void LanguageEditorWindow::Harvest() {
    if (window_.isEmpty() || !context_.services.prompter.AskYesNo(Text(u"@HARVESTASK")))
        return;
    // The design-time texts are German: harvesting another language would
    // store translated texts as German ones.
    if (context_.language.LanguageCode() != QStringLiteral("DE"))
        return;
    // The texts are read from a widget, so the window or frame has to exist now; if it doesn't,
    // the method ends without a message. The editor does not harvest itself.
    QWidget* target = FindWindowOrFrame(window_);
    if (!target || target == this)
        return;
    Guard([&] {
        for (const auto& [key, text] : HarvestWindowTexts(target, window_))
            store_->StoreGerman(window_, key, text);
    });
    ReloadRows(CurrentRow());
}

// Works through the program's language service and not through rows_, so the window shows what
// that service returns for window_.
void LanguageEditorWindow::ApplyToWindow() {
    if (!window_.isEmpty())
        TranslateWindow(context_.language, window_);
}

// Searches rows_, not the grid. If nothing is found, the current row stays as it is.
void LanguageEditorWindow::Find(std::size_t start) {
    if (const auto found = FindText(rows_, search_->text(), start))
        SetCurrentRow(static_cast<int>(*found));
}

void LanguageEditorWindow::FindFirst() {
    Find(0);
}

void LanguageEditorWindow::FindNext() {
    // Starts one row below the current one, so the same hit is not found again. With no current
    // row, -1 + 1 gives 0 and the search begins at the top.
    Find(static_cast<std::size_t>(std::max(CurrentRow() + 1, 0)));
}

void LanguageEditorWindow::Copy() {
    const int row = CurrentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Appends to the text already there, so several rows can be collected and then pasted into
    // another window. ClearClipboard starts a new collection; without it, earlier text stays in
    // front.
    clipboard->setText(clipboard->text() + CopyLine(rows_[static_cast<std::size_t>(row)]));
}

// Needs a chosen window but no chosen row: the whole clipboard text goes to PasteRows, which takes
// the rows out of it.
void LanguageEditorWindow::Paste() {
    if (window_.isEmpty())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    Guard([&] { store_->PasteRows(window_, text); });
    ReloadRows(CurrentRow());
}

void LanguageEditorWindow::ClearClipboard() {
    QGuiApplication::clipboard()->clear();
}

// Reads from the MASTER section of config.ini in the program folder. SendByMail takes an empty
// result as not set.
QString LanguageEditorWindow::WindowSetting(const char* key) const {
    return ReadIniValue(JoinPath(context_.config.ProgramFolder, QStringLiteral("config.ini")),
                        QStringLiteral("MASTER"), QString::fromLatin1(key));
}

void LanguageEditorWindow::SendByMail() {
    if (!store_)
        return;
    // Read before the store is destroyed, because the path is needed for the attachment and for
    // opening the store again.
    const QString path = store_->Path();
    const QString subject =
        QStringLiteral("QUARIN language file ") + context_.language.LanguageCode();
    // The file is sent closed, as one complete database.
    store_.reset();
    context_.language.Detach();
    QStringList arguments{QStringLiteral("--subject"), subject, QStringLiteral("--body"), subject,
                          QStringLiteral("--attach"),  path};
    // The recipient is optional. Without one, the message opens with subject, text and attachment
    // and the user fills in the address.
    const QString address = WindowSetting("SupportMail");
    if (!address.isEmpty())
        arguments << address;
    // The return value tells whether xdg-email could be started, not whether a message was sent.
    if (!QProcess::startDetached(QStringLiteral("xdg-email"), arguments))
        context_.services.prompter.ShowError(Text(u"@MAILERROR"));
    // If this gives no store, BuildTree leaves the tree empty and ReloadRows reports it through
    // Guard.
    store_ = LanguageEditorStore::Open(path);
    BuildTree();
    ReloadRows(CurrentRow());
}

void LanguageEditorWindow::ImportFrench() {
    const QString other = context_.services.prompter.ChooseOpenFile(
        QStringLiteral("Import"), QStringLiteral("Language database (*.abs *.ABS)"),
        context_.config.ProgramFolder);
    if (other.isEmpty())
        return;
    // Answering no does not cancel: MergeFrench still runs with apply false, and its lines are
    // shown in the log.
    const bool apply = context_.services.prompter.AskYesNo(Text(u"@IMPORTAPPLY"));
    TransferLog& log = context_.services.log;
    log.ClearLog();
    Guard([&] {
        for (const QString& line : store_->MergeFrench(other, apply, context_.services.progress))
            log.LogLine(line);
    });
    ReloadRows(CurrentRow());
    log.ShowLog();
}

// Turns the text selected in the source panel into a stored row and replaces the selection with a
// reference to it. Selecting 'Drucken' with its quotes stores Drucken, and the quotes are replaced
// along with the word because the cursor still spans them. One quote at most is removed from each
// end, and nothing happens if no text is left.
void LanguageEditorWindow::NewText() {
    if (window_.isEmpty())
        return;
    QTextCursor cursor = source_->textCursor();
    QString german = cursor.selectedText();
    if (german.startsWith(u'\''))
        german.remove(0, 1);
    if (german.endsWith(u'\''))
        german.chop(1);
    if (german.isEmpty())
        return;
    QString key = ProposeTextKey(german);
    Prompter& prompter = context_.services.prompter;
    // Asks until a key is settled. An empty answer cancels, a free key is stored, and an existing
    // key is taken over in file mode if the user agrees. If not, the question returns with the
    // refused key as the proposal.
    for (;;) {
        key = prompter.AskText(QStringLiteral("Neuer Text"), QStringLiteral("ID"), key);
        if (key.isEmpty())
            return;
        bool exists = false;
        // A failed lookup must end here. Otherwise exists would still be false and the key would
        // be taken as free.
        if (!Guard([&] { exists = store_->Find(window_, key).has_value(); }))
            return;
        if (!exists) {
            std::array<QString, 6> texts;
            // Index 0 is the German text; the other five stay empty until someone translates them.
            texts[0] = german;
            if (!Guard([&] { store_->AddRow(window_, key, texts); }))
                return;
            break;
        }
        // A script names its texts by key alone: taking an existing key
        // would print that key's text, not the one selected.
        if (scriptMode_) {
            prompter.ShowError(Text(u"@KEYEXISTS").arg(key));
            return;
        }
        if (prompter.AskYesNo(Text(u"@KEYEXISTSINSERT").arg(key)))
            break;
    }
    // Done after the row is stored, so a failed AddRow leaves the source unchanged.
    cursor.insertText(scriptMode_ ? ScriptKeyText(key) : TextLookupCall(window_, key));
    ReloadRows(CurrentRow());
}

// Inserts a reference to the current row's key at the cursor, replacing a selection if there is
// one. Unlike NewText it stores nothing.
void LanguageEditorWindow::SetText() {
    const int row = CurrentRow();
    if (window_.isEmpty() || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const QString& key = rows_[static_cast<std::size_t>(row)].id;
    source_->textCursor().insertText(scriptMode_ ? ScriptKeyText(key)
                                                 : TextLookupCall(window_, key));
}

// Compares the keys used in the panel's source with the stored rows of window_ and logs the ones
// that have no row. If the user agreed, it also adds a row for them with no texts given.
void LanguageEditorWindow::CheckSource() {
    if (window_.isEmpty())
        return;
    TransferLog& log = context_.services.log;
    log.ClearLog();
    log.LogLine(window_);
    const bool create = context_.services.prompter.AskYesNo(Text(u"@CREATEKEYS"));
    Guard([&] {
        for (const QString& key : SourceTextKeys(source_->toPlainText())) {
            if (store_->Find(window_, key))
                continue;
            // Pads the key to 30 characters so the marks line up: a key of 12 gets 18 blanks.
            // Longer keys are not cut.
            log.LogLine(key.leftJustified(30, u' ') + QStringLiteral(" Neu"));
            if (create)
                store_->AddRow(window_, key);
        }
    });
    ReloadRows(CurrentRow());
    log.ShowLog();
}

// Concerns plain files alone. sourceFile_ is empty while a script is shown, so no question appears
// then. Answering no lets the caller go on and replace the text.
void LanguageEditorWindow::OfferToSave(const QString& question) {
    if (!sourceFile_.isEmpty() && source_->document()->isModified() &&
        context_.services.prompter.AskYesNo(question))
        SaveSourceFile();
}

void LanguageEditorWindow::OpenSourceFile() {
    // A script has to be closed first; opening a file over it would leave scriptMode_ and
    // scriptId_ pointing at the script.
    if (scriptMode_)
        return;
    OfferToSave(Text(u"@SAVEFILE").arg(sourceFile_));
    // The dialog starts in the folder of the last opened file, or in the program folder if none is
    // remembered.
    const QString last = UserSettings::Instance().Value(kPlacementGroup, kLastFile).toString();
    const QString path = context_.services.prompter.ChooseOpenFile(
        Text(u"@OPENFILE"), QStringLiteral("Text (*.pas *.cpp *.h *.psc *.txt);;* (*)"),
        last.isEmpty() ? context_.config.ProgramFolder : QFileInfo(last).absolutePath());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context_.services.prompter.ShowError(file.errorString());
        return;
    }
    source_->setPlainText(QString::fromUtf8(file.readAll()));
    // A freshly loaded text counts as unmodified, so OfferToSave asks after real edits only.
    source_->document()->setModified(false);
    sourceFile_ = path;
    sourceName_->setText(path);
    UserSettings::Instance().SetValue(kPlacementGroup, kLastFile, path);
}

// Returns true when there is no file to save. QSaveFile writes to a temporary file and replaces
// the target in commit, so a failed write leaves the old file intact. The document also stays
// marked as modified then, so the question to save comes up again.
bool LanguageEditorWindow::SaveSourceFile() {
    if (scriptMode_ || sourceFile_.isEmpty())
        return true;
    QSaveFile file(sourceFile_);
    if (!file.open(QIODevice::WriteOnly) || file.write(source_->toPlainText().toUtf8()) < 0 ||
        !file.commit()) {
        context_.services.prompter.ShowError(file.errorString());
        return false;
    }
    source_->document()->setModified(false);
    return true;
}

// Serves both modes, as the panel has a single close button.
void LanguageEditorWindow::CloseSourceFile() {
    if (scriptMode_) {
        LeaveScriptMode();
        return;
    }
    OfferToSave(Text(u"@SAVEFILE").arg(sourceFile_));
    source_->clear();
    source_->document()->setModified(false);
    sourceFile_.clear();
    sourceName_->clear();
}

// Shows the current report script in the source panel. Unsaved work is offered for saving first,
// while scriptMode_, scriptId_ and sourceFile_ still describe the old content; they change only
// after the new script has been read, so a failed load leaves the panel as it was.
void LanguageEditorWindow::LoadScript() {
    if (scriptMode_ && source_->document()->isModified() &&
        context_.services.prompter.AskYesNo(Text(u"@SAVEFILE").arg(scriptId_)))
        SaveScript();
    // The open source file is left as the panel now shows the script.
    if (!scriptMode_)
        OfferToSave(Text(u"@SAVEFILE").arg(sourceFile_));
    const QString id = scripts_ ? scripts_->CurrentId() : QString();
    std::optional<reports::TemplateStore> templates =
        scripts_ ? scripts_->Templates() : std::nullopt;
    if (id.isEmpty() || !templates) {
        context_.services.prompter.ShowInfo(Text(u"@NOSCRIPT"));
        return;
    }
    std::optional<reports::ReportTemplate> script;
    if (!Guard([&] { script = templates->Read(id); }) || !script) {
        if (!script)
            context_.services.prompter.ShowInfo(Text(u"@NOSCRIPT"));
        return;
    }
    // The editor works with plain line feeds; SaveScript turns them back into CR LF.
    source_->setPlainText(
        QString(script->text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    source_->document()->setModified(false);
    scriptMode_ = true;
    scriptId_ = id;
    // Without this the script text could be taken for the content of the file that was open
    // before.
    sourceFile_.clear();
    sourceName_->setText(Text(u"@SCRIPTNAME").arg(id));
}

// Returns true only if the script was found and stored. The modified mark is cleared in that case
// alone.
bool LanguageEditorWindow::SaveScript() {
    if (!scriptMode_)
        return false;
    std::optional<reports::TemplateStore> templates =
        scripts_ ? scripts_->Templates() : std::nullopt;
    if (!templates) {
        context_.services.prompter.ShowInfo(Text(u"@NOSCRIPT"));
        return false;
    }
    // Stored as the template editor stores it: the standard template in
    // development mode, else the user's copy.
    bool found = false;
    const bool stored = Guard([&] {
        reports::TemplateEditorSession session(*templates, context_.services.clock,
                                               context_.config.ProgramMode == 3);
        // The session has to stand on the right template before its text is replaced and saved.
        found = session.SelectId(scriptId_);
        if (!found)
            return;
        // toPlainText separates lines with a single line feed, so "A\nB" becomes "A\r\nB" and no
        // carriage return is doubled.
        session.ReplaceText(source_->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        session.Save();
    });
    // Leaving the work early still counts as success for Guard, so found is checked separately. If
    // stored is true, the id does not exist and the user is told here; if it is false, Guard has
    // already shown the error.
    if (!found) {
        if (stored)
            context_.services.prompter.ShowInfo(Text(u"@NOSCRIPT"));
        return false;
    }
    if (stored)
        source_->document()->setModified(false);
    return stored;
}

// Saving has to come before the reset, because SaveScript returns at once without scriptMode_ and
// needs scriptId_ to find the template.
void LanguageEditorWindow::LeaveScriptMode() {
    if (source_->document()->isModified() &&
        context_.services.prompter.AskYesNo(Text(u"@SAVEFILE").arg(scriptId_)))
        SaveScript();
    scriptMode_ = false;
    scriptId_.clear();
    source_->clear();
    source_->document()->setModified(false);
    sourceName_->clear();
}

// Asks one question at most: in script mode sourceFile_ is empty, so OfferToSave does nothing
// after LeaveScriptMode. The window closes whatever the answer is.
void LanguageEditorWindow::closeEvent(QCloseEvent* event) {
    if (scriptMode_)
        LeaveScriptMode();
    OfferToSave(Text(u"@SAVEFILE").arg(sourceFile_));
    SavePlacement(*this, kPlacementGroup);
    QWidget::closeEvent(event);
}

// The factory opens a store of its own on the configured database and hands it to the new window,
// which owns it from then on.
void RegisterLanguageEditor(WindowRegistry& registry) {
    registry.Register(
        {WindowEntry::LanguageEditor, QStringLiteral("FormEditLang"), WindowKind::ToolWindow,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             return std::make_unique<LanguageEditorWindow>(
                 context, LanguageEditorStore::Open(context.config.LanguageDatabasePath),
                 ProgramReportScripts(context));
         }});
}

}  // namespace quarin
