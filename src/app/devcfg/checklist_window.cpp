/*
 * Edits checklists and their items in two grids whose models are built on the main database, and
 * exchanges them with files and the instrument. The handlers change the database first and then
 * reload: ShowChecklists refreshes the list grid and goes on to ShowItems, which fills the item
 * grid for the current list and updates the enabled states. List ids and item sort numbers, not
 * grid rows, carry the selection across a reload, and the handlers take 0 as nothing selected.
 * Transfers run inside RunOperation of the base dialog, and UpdateControls locks the controls
 * while Busy() holds.
 */
#include "app/devcfg/checklist_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "base/write_error.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "devcfg/checklist_file.h"
#include "devcfg/checklist_models.h"
#include "devcfg/checklist_store.h"
#include "devcfg/checklist_transfer.h"
#include "link/instrument_link.h"
#include "link/program_link.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

constexpr const char16_t* kWindow = u"FormChecklisten";
// Zero-based, so 3 is the fourth column, the one headed @EINGABE in the constructor. It has to
// follow if the order of the item headers changes.
constexpr int kTypeColumn = 3;

// The answer type as a pick list of its two texts.
class AnswerTypeDelegate final : public QStyledItemDelegate {
public:
    // Keeps only a reference to the model, so the texts are read afresh whenever an editor opens.
    AnswerTypeDelegate(const devcfg::ChecklistItemModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItems(model_.TypeTexts());
        return box;
    }
    // The cell's edit value is the position in the combo box, not its text. The order given to
    // SetTypeTexts therefore carries meaning: 0 is @JANEIN and 1 is @EING5ZEICHEN, and swapping
    // them would give existing items the other type. The cast relies on createEditor building a
    // QComboBox.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), Qt::EditRole);
    }

private:
    const devcfg::ChecklistItemModel& model_;
};

// The view does not take ownership of the model, so the window has to keep it alive. Single row
// selection makes the current row name exactly one record, which the delete and move handlers
// build on.
QTableView* Grid(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

}  // namespace

ChecklistWindow::ChecklistWindow(WindowContext& context, const LinkFactory& makeLink,
                                 QWidget* parent)
    : LinkedDialog(makeLink, parent), context_(context) {
    setObjectName(QStringLiteral("FormChecklisten"));
    setWindowTitle(QStringLiteral("Checklisten"));
    // Main() must not be null here; the factory in RegisterChecklistWindow returns no window in
    // that case.
    db::Connection& database = *context_.data.Main();
    lists_ = std::make_unique<devcfg::ChecklistListModel>(database);
    items_ = std::make_unique<devcfg::ChecklistItemModel>(database);
    lists_->SetHeaders({Text(u"@NR"), Text(u"@BEZEICHNUNG")});
    items_->SetHeaders({Text(u"@NR"), Text(u"@TEXT1"), Text(u"@TEXT2"), Text(u"@EINGABE")});
    items_->SetTypeTexts({Text(u"@JANEIN"), Text(u"@EING5ZEICHEN")});

    auto* layout = new QGridLayout(this);
    // Besides creating and connecting the button, this enters it in buttons_, which is what makes
    // UpdateControls lock it during a transfer.
    const auto button = [this](const char* name, const char* caption,
                               void (ChecklistWindow::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons_.push_back(b);
        return b;
    };

    gridMain_ = Grid(this, "GridMain", lists_.get());
    gridItem_ = Grid(this, "GridItem", items_.get());
    gridItem_->setItemDelegateForColumn(kTypeColumn, new AnswerTypeDelegate(*items_, gridItem_));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("MemoTransfer"));
    memo_->setReadOnly(true);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(button("BtNeu", "NEU", &ChecklistWindow::BtNeuClick));
    listButtons->addWidget(button("BtLoeschMain", "Löschen", &ChecklistWindow::BtLoeschMainClick));
    QPushButton* up = button("Btauf", "▲", &ChecklistWindow::BtaufClick);
    up->setToolTip(QStringLiteral("Checkliste aufwärts"));
    QPushButton* down = button("BtAb", "▼", &ChecklistWindow::BtAbClick);
    down->setToolTip(QStringLiteral("Checkliste abwärts"));
    listButtons->addWidget(up);
    listButtons->addWidget(down);
    listButtons->addStretch(1);

    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(button("BtNeuItem", "NEU", &ChecklistWindow::BtNeuItemClick));
    itemButtons->addWidget(button("BtLoeschItem", "Löschen", &ChecklistWindow::BtLoeschItemClick));
    QPushButton* itemUp = button("Btitemauf", "▲", &ChecklistWindow::BtitemaufClick);
    itemUp->setToolTip(QStringLiteral("Position aufwärts"));
    QPushButton* itemDown = button("btItemAb", "▼", &ChecklistWindow::BtItemAbClick);
    itemDown->setToolTip(QStringLiteral("Position abwärts"));
    itemButtons->addWidget(itemUp);
    itemButtons->addWidget(itemDown);
    itemButtons->addStretch(1);

    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(
        button("btSenden", "Checklisten zum Gerät schicken", &ChecklistWindow::BtSendenClick));
    fileButtons->addWidget(button("BtListeholen", "Checklisten aus dem Gerät laden",
                                  &ChecklistWindow::BtListeholenClick));
    fileButtons->addWidget(button("BtSave", "Speichern", &ChecklistWindow::BtSaveClick));
    fileButtons->addWidget(button("BtLoad", "Laden", &ChecklistWindow::BtLoadClick));
    fileButtons->addStretch(1);
    // Left out of buttons_, so UpdateControls does not lock the help button while an operation
    // runs.
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("btHelp"));
    connect(help, &QPushButton::clicked, this,
            [this] { context_.workspace.OpenHelpTopic(kHelpTopic); });
    auto* close = new QPushButton(QStringLiteral("Schliessen"), this);
    close->setObjectName(QStringLiteral("BtClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // This button is made without the helper above and has to be entered by hand to be locked with
    // the others.
    buttons_.push_back(close);
    fileButtons->addWidget(help);
    fileButtons->addWidget(close);

    auto* listTitle = new QLabel(QStringLiteral("Checklisten"), this);
    listTitle->setObjectName(QStringLiteral("LabelChecklisten"));
    auto* itemTitle = new QLabel(QStringLiteral("Positionen"), this);
    itemTitle->setObjectName(QStringLiteral("LabelPositionen"));
    auto* memoTitle = new QLabel(QStringLiteral("Übertragung"), this);
    memoTitle->setObjectName(QStringLiteral("LabelUebertragung"));
    layout->addWidget(listTitle, 0, 0);
    layout->addWidget(gridMain_, 1, 0);
    layout->addLayout(listButtons, 2, 0);
    layout->addWidget(itemTitle, 0, 1);
    layout->addWidget(gridItem_, 1, 1);
    layout->addLayout(itemButtons, 2, 1);
    layout->addWidget(memoTitle, 0, 2);
    layout->addWidget(memo_, 1, 2, 2, 1);
    layout->addLayout(fileButtons, 3, 0, 1, 3);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 2);
    resize(1000, 480);

    // The selection model was created by setModel inside Grid. Setting another model on the grid
    // later would create a new one, and this connection would no longer report row changes.
    connect(gridMain_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowItems(); });

    // A first start finds no checklists: the shipped house set is offered.
    if (lists_->rowCount() == 0) {
        const QString shipped = context_.config.ProgramFolder + QStringLiteral("hausschau.chklst");
        if (QFileInfo(shipped).isFile())
            LoadFile(shipped);
    }
    ShowChecklists(lists_->IdAt(0));
}

ChecklistWindow::~ChecklistWindow() = default;

QString ChecklistWindow::Text(QStringView key) const {
    return context_.services.Text(kWindow, key);
}

// Without a current index the row is -1, and that is what IdAt is asked for. Callers check the
// result for 0 before they touch the database.
int ChecklistWindow::CurrentChecklistId() const {
    return lists_->IdAt(gridMain_->currentIndex().row());
}

// Reloads the lists and selects currentId again wherever it now stands. An id that is gone gives a
// negative row, which max turns into row 0, so callers may pass an id that was just deleted.
void ChecklistWindow::ShowChecklists(int currentId) {
    lists_->Reload();
    const int row = std::max(0, lists_->RowOfId(currentId));
    // Column 1 is @BEZEICHNUNG, so that BtNeuClick can open the name for editing straight from the
    // current index.
    if (lists_->rowCount() > 0)
        gridMain_->setCurrentIndex(lists_->index(row, 1));
    // Selecting a row can already have run this through currentRowChanged. The direct call covers
    // an empty list and an unchanged row, where the signal does not fire.
    ShowItems();
}

// Fills the item grid for the current list and selects the item with the given sort number, or the
// first row if there is none. Column 1 is @TEXT1, the cell that BtNeuItemClick opens for editing.
void ChecklistWindow::ShowItems(int currentSortnr) {
    items_->ShowChecklist(CurrentChecklistId());
    const int row = std::max(0, items_->RowOfSortnr(currentSortnr));
    if (items_->rowCount() > 0)
        gridItem_->setCurrentIndex(items_->index(row, 1));
    UpdateControls();
}

// Buttons depend on Busy() alone, so delete and move stay clickable with empty grids; their
// handlers therefore test for a missing selection themselves. A grid is also disabled when it has
// no rows.
void ChecklistWindow::UpdateControls() {
    const bool idle = !Busy();
    for (QPushButton* b : buttons_)
        b->setEnabled(idle);
    gridMain_->setEnabled(idle && lists_->rowCount() > 0);
    gridItem_->setEnabled(idle && items_->rowCount() > 0);
}

void ChecklistWindow::BtNeuClick() {
    int id = 0;
    if (devcfg::AddChecklist(*context_.data.Main(), &id) == devcfg::AddResult::LimitReached) {
        context_.services.prompter.ShowInfo(Text(u"@MAX4LISTENMOEGLICH"));
        return;
    }
    // The list is written to the database first, and the reload then makes it the current row.
    // Only after that does edit() open the name of the new list instead of the previous one.
    ShowChecklists(id);
    gridMain_->edit(gridMain_->currentIndex());
}

void ChecklistWindow::BtLoeschMainClick() {
    const int id = CurrentChecklistId();
    // The id is tested first, so no question appears when no list is selected.
    if (id == 0 || !context_.services.prompter.AskYesNo(Text(u"@CHECKLISTELOESCHEN")))
        return;
    devcfg::DeleteChecklist(*context_.data.Main(), id);
    // The id is read before the reload and may be that of the deleted list; ShowChecklists then
    // falls back to the first row.
    ShowChecklists(lists_->IdAt(0));
}

// A list keeps its id when it changes place, so selecting by the same id lets the selection follow
// it.
void ChecklistWindow::MoveList(bool up) {
    const int id = CurrentChecklistId();
    if (id == 0)
        return;
    devcfg::MoveChecklist(*context_.data.Main(), id, up);
    ShowChecklists(id);
}

void ChecklistWindow::BtaufClick() {
    MoveList(true);
}

void ChecklistWindow::BtAbClick() {
    MoveList(false);
}

void ChecklistWindow::BtNeuItemClick() {
    const int id = CurrentChecklistId();
    if (id == 0)
        return;
    if (devcfg::AddChecklistItem(*context_.data.Main(), id) == devcfg::AddResult::LimitReached) {
        context_.services.prompter.ShowInfo(Text(u"@MAX20POS"));
        return;
    }
    // Loads the new item into the model before its row is looked up. With three items before,
    // rowCount() is now 4 and SortnrAt(3) gives the sort number of the last row, which is taken to
    // be the new item.
    items_->ShowChecklist(id);
    ShowItems(items_->SortnrAt(items_->rowCount() - 1));
    gridItem_->edit(gridItem_->currentIndex());
}

void ChecklistWindow::BtLoeschItemClick() {
    const int sortnr = items_->SortnrAt(gridItem_->currentIndex().row());
    if (sortnr == 0 ||
        !context_.services.prompter.AskYesNo(Text(u"@CHECKLISTENPOSITIONLOESCHEN"))) {
        return;
    }
    devcfg::DeleteChecklistItem(*context_.data.Main(), CurrentChecklistId(), sortnr);
    // Selects the item before the deleted one: deleting 5 asks for 4, while deleting 1 asks for 1
    // again because sort numbers start there.
    ShowItems(std::max(1, sortnr - 1));
}

// An item is known by its sort number, which the move itself changes, so the new number has to be
// worked out. With six items, moving 3 up selects 2, moving 1 up stays at max(1, 0) = 1, and
// moving 6 down stays at min(6, 7) = 6. The upper bound is the row count, so this counts on sort
// numbers running from 1 without gaps.
void ChecklistWindow::MoveItem(bool up) {
    const int sortnr = items_->SortnrAt(gridItem_->currentIndex().row());
    if (sortnr == 0)
        return;
    devcfg::MoveChecklistItem(*context_.data.Main(), CurrentChecklistId(), sortnr, up);
    items_->ShowChecklist(CurrentChecklistId());
    const int moved = up ? std::max(1, sortnr - 1) : std::min(items_->rowCount(), sortnr + 1);
    ShowItems(moved);
}

void ChecklistWindow::BtitemaufClick() {
    MoveItem(true);
}

void ChecklistWindow::BtItemAbClick() {
    MoveItem(false);
}

void ChecklistWindow::ShowTransfer(const QStringList& lines) {
    memo_->setPlainText(lines.join(u'\n'));
}

void ChecklistWindow::BtSendenClick() {
    RunOperation([this] {
        // Cleared first, so the lines of an earlier transfer do not stand there as if they
        // belonged to this one.
        memo_->clear();
        const devcfg::ChecklistTransfer sent =
            devcfg::SendChecklists(Link(), *context_.data.Main());
        ShowTransfer(sent.exchanged);
    });
}

void ChecklistWindow::BtListeholenClick() {
    if (!OfferToSave())
        return;
    RunOperation([this] {
        memo_->clear();
        const devcfg::ChecklistTransfer fetched =
            devcfg::FetchChecklists(Link(), *context_.data.Main());
        ShowTransfer(fetched.exchanged);
    });
    // The transfer works on the database and not on the models, so both grids have to be read
    // again afterwards.
    ShowChecklists(lists_->IdAt(0));
}

bool ChecklistWindow::OfferToSave() {
    // With no list in the model there is nothing to keep, and the question is skipped.
    if (lists_->rowCount() > 0 &&
        context_.services.prompter.AskYesNo(Text(u"@AKTUELLEVORHERSPEICHERN"))) {
        BtSaveClick();
    }
    return true;
}

void ChecklistWindow::BtSaveClick() {
    QString path = context_.services.prompter.ChooseSaveFile(
        Text(u"@CHECKLISTENSPEICHERN"), Text(u"@FILTERCHKLST"), context_.config.DocumentsFolder);
    if (path.isEmpty())
        return;
    // Adds the extension only if the name has none: "liste" becomes "liste.chklst", while
    // "liste.txt" is left alone.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".chklst");
    // The lists come from the database rather than from the grids, so the file gets the items of
    // every list and not just those of the selected one.
    if (!devcfg::SaveChecklistFile(path, devcfg::LoadChecklists(*context_.data.Main()),
                                   context_.services.clock.Now())) {
        context_.services.prompter.ShowError(WriteErrorText(context_.services, path));
    }
}

// Puts the lists of a file in place of those in the database. If the file is not found, the
// database stays as it is. A truncated file is still loaded, and the user is then told the limit.
// The grids are not refreshed here; callers follow up with ShowChecklists.
void ChecklistWindow::LoadFile(const QString& path) {
    const devcfg::ChecklistFile loaded = devcfg::LoadChecklistFile(path);
    if (!loaded.found)
        return;
    devcfg::ReplaceChecklists(*context_.data.Main(), loaded.lists);
    if (loaded.truncated)
        context_.services.prompter.ShowInfo(Text(u"@MAX4LISTENMOEGLICH"));
}

void ChecklistWindow::BtLoadClick() {
    OfferToSave();
    const QString path = context_.services.prompter.ChooseOpenFile(
        Text(u"@CHECKLISTENLADEN"), Text(u"@FILTERCHKLST"), context_.config.DocumentsFolder);
    if (path.isEmpty())
        return;
    // A database error is reported here instead of leaving the handler, so the reload below still
    // runs and the grids show what the database holds.
    try {
        LoadFile(path);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(QString::fromUtf8(error.what()));
    }
    ShowChecklists(lists_->IdAt(0));
}

void RegisterChecklistWindow(WindowRegistry& registry) {
    registry.Register(
        {WindowEntry::Checklists, QStringLiteral("FormChecklisten"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             if (context.data.Main() == nullptr)
                 return nullptr;
             // The link factory keeps a reference to the services, which must therefore live
             // longer than the window.
             const Services& services = context.services;
             return std::make_unique<ChecklistWindow>(
                 context, [&services](Pump& pump) { return MakeInstrumentLink(services, pump); });
         }});
}

}  // namespace quarin
