/*
 * Shows the inspector table as a sortable grid with an edit group below it and writes changes back
 * to the database. Reread is the hub: it runs the query, drops marks of vanished rows, selects the
 * remaining marked rows again and sets the current row, whose change signal makes ShowRow fill the
 * fields. Marks live in marked_ and follow the grid's selection through OnSelectionChanged, while
 * filling_ silences that handler during changes made by the code itself. Typing sets editing_, and
 * an open edit is stored by Save, also when the current row changes or a new inspector is added.
 */
#include "app/views/inspector_view.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/views/list_grid.h"
#include "db/connection.h"
#include "shell/data_module.h"
#include "shell/user_settings.h"
#include "views/inspector_table.h"
#include "views/row_id_model.h"

namespace quarin {
namespace {

// Where the grid keeps its column layout in the user settings.
const QString kGridGroup = QStringLiteral("Pruefer.GridMain");
const QString kGridKey = QStringLiteral("Columns");

// Marked rows are drawn light blue with black text.
const QColor kMarkedColour(165, 190, 237);

// The field name is read as Latin-1 and serves as database field, key of edits_ and part of the
// object names. The label is read as UTF-8.
struct EditField {
    const char* field;
    const char* label;
};
// The edit group: field, label (PLZ and Ort share "Plz/Ort").
constexpr EditField kEditFields[] = {
    {"Nr", "Nummer"}, {"Name", "Name"}, {"Strasse", "Strasse"}, {"PLZ", "Plz/Ort"}, {"Ort", ""},
    {"Tel", "Tel."},  {"Fax", "Fax"},   {"Mobil", "Mobil"},     {"Email", "Email"}, {"Pin", "Pin"},
};

}  // namespace

// Builds the widgets from top to bottom, then connects them, and loads the rows last, because
// Reread needs the model, the grid, the edits and the signal connections to fill the fields.
InspectorView::InspectorView(WindowContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    AddViewCloseButton(this, bar, context_.workspace);
    send_ = new QPushButton(QStringLiteral("Auswahl zum Gerät schicken"), this);
    send_->setObjectName(QStringLiteral("BtSendToDevice"));
    send_->setEnabled(false);
    bar->addWidget(send_);
    bar->addStretch();
    AddViewHelpButton(this, bar, context_.workspace, kHelpTopic);
    layout->addLayout(bar);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* navigation = new QVBoxLayout;  // filled once the grid exists
    left->addLayout(navigation);
    auto* menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("BtMenu"));
    menuButton->setText(QStringLiteral("☰"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    QAction* markAll = menu->addAction(QStringLiteral("Alle markieren"));
    markAll->setObjectName(QStringLiteral("MenuAlleMarkieren"));
    QAction* clearMarks = menu->addAction(QStringLiteral("Alle Markierungen aufheben"));
    clearMarks->setObjectName(QStringLiteral("MenuMarkierungenAufheben"));
    menuButton->setMenu(menu);
    left->addWidget(menuButton);
    left->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Nicht speichern"), this);
    cancel_->setObjectName(QStringLiteral("BtCancelEdit"));
    save_ = new QPushButton(QStringLiteral("Speichern"), this);
    save_->setObjectName(QStringLiteral("BtPost"));
    left->addWidget(cancel_);
    left->addWidget(save_);
    body->addLayout(left);

    auto* centre = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Prüfertabelle"), this);
    title->setObjectName(QStringLiteral("LabelPrueferTabelle"));
    auto* newButton = new QPushButton(QStringLiteral("NEU"), this);
    newButton->setObjectName(QStringLiteral("BtNew"));
    auto* deleteButton = new QPushButton(QStringLiteral("Löschen"), this);
    deleteButton->setObjectName(QStringLiteral("BtDelete"));
    heading->addWidget(title);
    heading->addStretch();
    heading->addWidget(newButton);
    heading->addWidget(deleteButton);
    centre->addLayout(heading);

    std::vector<views::ListColumn> columns;
    // The field name doubles as the heading. OrderByColumn later looks the field up by the
    // column's index in this same list.
    for (const QString& field : views::InspectorColumns())
        columns.push_back({field, field});
    model_ = std::make_unique<views::RowIdModel>(std::move(columns));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("GridMain"));
    // The model must be set before the selection signals are connected further down, because
    // setModel gives the grid a new selection model.
    grid_->setModel(model_.get());
    SetUpListGrid(grid_, true);
    AddRecordNavigation(this, navigation, grid_);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Highlight, kMarkedColour);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    grid_->setPalette(palette);
    centre->addWidget(grid_, 1);

    auto* group = new QGroupBox(QStringLiteral("Prüfer"), this);
    group->setObjectName(QStringLiteral("GroupPruefer"));
    auto* form = new QFormLayout(group);
    const db::TableDef& table = db::RequireTable(db::DatabaseKind::Main, u"Pruefer");
    QHBoxLayout* placeRow = nullptr;
    for (const EditField& f : kEditFields) {
        const QString field = QString::fromLatin1(f.field);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("Edit") + field);
        // The Pin takes at most four characters and an integer from 0 to 9999. The other fields
        // take their maximum length from the table definition, so input cannot outgrow the column.
        if (field == u"Pin") {
            edit->setMaxLength(4);
            edit->setValidator(new QIntValidator(0, 9999, edit));
        } else if (const db::FieldDef* def = table.FindField(field)) {
            edit->setMaxLength(def->width);
        }
        edits_[field] = edit;
        // textEdited fires for user input only, not for setText. With textChanged, ShowRow would
        // start an edit each time it filled the fields.
        connect(edit, &QLineEdit::textEdited, this, [this] { SetEditing(true); });
        // PLZ opens a shared form row and Ort joins it, so PLZ must come before Ort in
        // kEditFields. The stretch factors 1 and 3 give Ort three quarters of the stretchable
        // width.
        if (field == u"PLZ") {
            placeRow = new QHBoxLayout;
            placeRow->addWidget(edit, 1);
            auto* label = new QLabel(QString::fromUtf8(f.label), group);
            label->setObjectName(QStringLiteral("LabelPlzOrt"));
            form->addRow(label, placeRow);
            continue;
        }
        if (field == u"Ort" && placeRow) {
            placeRow->addWidget(edit, 3);
            continue;
        }
        auto* label = new QLabel(QString::fromUtf8(f.label), group);
        label->setObjectName(QStringLiteral("Label") + field);
        form->addRow(label, edit);
    }
    centre->addWidget(group);
    body->addLayout(centre, 1);
    layout->addLayout(body, 1);

    connect(send_, &QPushButton::clicked, this,
            [this] { context_.workspace.Open(WindowEntry::InstrumentDialog); });
    connect(markAll, &QAction::triggered, this, &InspectorView::MarkAll);
    connect(clearMarks, &QAction::triggered, this, &InspectorView::ClearMarks);
    connect(save_, &QPushButton::clicked, this, &InspectorView::Save);
    connect(cancel_, &QPushButton::clicked, this, &InspectorView::CancelEdit);
    connect(newButton, &QPushButton::clicked, this, &InspectorView::BtNewClick);
    connect(deleteButton, &QPushButton::clicked, this, &InspectorView::BtDeleteClick);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &InspectorView::OrderByColumn);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &InspectorView::OnSelectionChanged);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &InspectorView::OnCurrentRowChanged);
    connect(grid_, &QTableView::clicked, this, [this] { UpdateSendButton(); });
    // The header state is restored once the model has supplied the columns. An empty byte array is
    // rejected by restoreState, and the header then keeps its default layout.
    grid_->horizontalHeader()->restoreState(
        UserSettings::Instance().Value(kGridGroup, kGridKey).toByteArray());
    // Reread returns early when there is no database and then never reaches ShowRow, so both edit
    // buttons are disabled here first.
    SetEditing(false);
    Reread();
}

// Stores the column layout for the next time the view is built. The grid is still alive here,
// because child widgets are destroyed only later, in the QWidget base destructor.
InspectorView::~InspectorView() {
    UserSettings::Instance().SetValue(kGridGroup, kGridKey, grid_->horizontalHeader()->saveState());
}

QLineEdit* InspectorView::Edit(const QString& field) const {
    const auto it = edits_.find(field);
    return it == edits_.end() ? nullptr : it->second;
}

// While an edit is open nothing is reread, so switching tabs leaves the typed text in place.
void InspectorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Inspectors just fetched from the instrument appear when the tab shows.
    if (!editing_)
        Reread();
}

// Reloads the rows in the current order and carries marks and current row over by row id, since
// row numbers can shift. For example, if row 4 moves to row 0 after sorting, RowOf finds it there
// and it stays marked and current. Does nothing without a database.
void InspectorView::Reread() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    // Copied first, because a change of the current row runs ShowRow, which overwrites shownRow_.
    const std::int64_t current = shownRow_;
    // Until the marks are selected again, selection signals must not reach marked_. A selection
    // lost during the reload would otherwise count as the user unmarking rows.
    filling_ = true;
    model_->SetQuery(views::InspectorQuery(*database, order_));
    marked_.KeepOnly(model_->RowIds());
    // Select without Clear adds each row to the selection, so the marked rows build up one after
    // another.
    for (std::int64_t id : marked_.Ids()) {
        const int row = model_->RowOf(id);
        if (row >= 0)
            grid_->selectionModel()->select(
                model_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    filling_ = false;
    // The row shown before becomes current again, or the first row if it is gone. NoUpdate moves
    // the current row without touching the marks. With no rows at all, ShowRow(0) blanks and
    // disables the fields.
    const int row = model_->RowOf(current);
    if (row >= 0)
        grid_->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                 QItemSelectionModel::NoUpdate);
    else if (model_->rowCount() > 0)
        grid_->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
    else
        ShowRow(0);
    UpdateSendButton();
}

// Carries the user's selection changes into marked_ as row ids. A plain click on row 5 while row 3
// is selected reports row 3 as deselected and row 5 as selected, so only row 5 stays marked.
void InspectorView::OnSelectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected) {
    if (filling_)
        return;
    // Whole rows are selected, so a row appears here once per column. Looking at column 0 alone
    // handles it once.
    for (const QModelIndex& index : deselected.indexes()) {
        if (index.column() == 0)
            marked_.Remove(model_->RowIdAt(index.row()));
    }
    for (const QModelIndex& index : selected.indexes()) {
        if (index.column() == 0)
            marked_.Add(model_->RowIdAt(index.row()));
    }
    UpdateSendButton();
}

// Save runs first, while shownRow_ still names the row the text belongs to; ShowRow would
// overwrite both. The grid's current row is read only afterwards, because Save rereads the table
// and sets the current row itself.
void InspectorView::OnCurrentRowChanged() {
    // Moving to another row stores the edit, as the table did.
    if (editing_)
        Save();
    ShowRow(model_->RowIdAt(grid_->currentIndex().row()));
}

// Makes rowId the shown row and fills the fields from the database, not from the grid. An id of 0
// or a record that is not found leaves them blank and disabled, so nothing can be typed without a
// record behind it.
void InspectorView::ShowRow(std::int64_t rowId) {
    shownRow_ = rowId;
    db::Connection* database = context_.data.Main();
    std::optional<db::Record> row;
    if (database && rowId > 0)
        row = db::Table(*database, u"Pruefer").Get(rowId);
    for (auto& [field, edit] : edits_) {
        edit->setText(row ? row->Text(field) : QString());
        edit->setEnabled(row.has_value());
    }
    // The fields now match the stored record, so any edit that was open has ended.
    SetEditing(false);
}

// The one place that changes editing_, so that the flag and the two buttons cannot disagree. It
// runs for every keystroke and may be called repeatedly.
void InspectorView::SetEditing(bool editing) {
    editing_ = editing;
    save_->setEnabled(editing);
    cancel_->setEnabled(editing);
}

// Writes all fields of the shown row, changed or not. Returns false when no edit is open, there is
// no database, no row is shown or SaveInspector refuses; the edit then stays as it was.
bool InspectorView::Save() {
    db::Connection* database = context_.data.Main();
    if (!editing_ || !database || shownRow_ <= 0)
        return false;
    std::map<QString, QString> fields;
    for (const auto& [field, edit] : edits_)
        fields[field] = edit->text();
    if (!views::SaveInspector(*database, shownRow_, fields))
        return false;
    // The edit must end before Reread. Reread can change the current row, and OnCurrentRowChanged
    // would call Save again while editing_ is set.
    SetEditing(false);
    const std::int64_t saved = shownRow_;
    model_->Refresh();
    Reread();
    // The new text may have moved the row in the sort order, so it is looked up by id and made
    // current without changing the marks.
    SelectRowId(saved, false);
    return true;
}

// Drops the typed text by reading the stored record again, which also ends the edit.
void InspectorView::CancelEdit() {
    ShowRow(shownRow_);
}

// Makes a row current by its id and, with mark, also selects it. That selection reaches marked_
// through OnSelectionChanged and adds to existing marks. An id missing from the model is ignored.
void InspectorView::SelectRowId(std::int64_t rowId, bool mark) {
    const int row = model_->RowOf(rowId);
    if (row < 0)
        return;
    const QItemSelectionModel::SelectionFlags flags =
        mark ? QItemSelectionModel::Select | QItemSelectionModel::Rows
             : QItemSelectionModel::NoUpdate;
    grid_->selectionModel()->setCurrentIndex(model_->index(row, 0), flags);
}

// Appends an inspector and leaves it as the only marked row, current and ready for its name. An
// open edit is saved first, since the fields are about to show the new row.
void InspectorView::BtNewClick() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    if (editing_)
        Save();
    ClearMarks();
    const std::int64_t id = views::AppendNewInspector(*database);
    model_->Refresh();
    // Reread makes the row in shownRow_ current, so setting the new id here leads it straight to
    // the new row instead of back to the old one.
    shownRow_ = id;
    Reread();
    SelectRowId(id, true);
    if (QLineEdit* name = Edit(QStringLiteral("Name")))
        name->setFocus();
}

// Deletes all marked inspectors, not just the current one, after a question that is asked only
// when something is marked.
void InspectorView::BtDeleteClick() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    if (model_->rowCount() > 0 && !marked_.IsEmpty() &&
        context_.services.prompter.AskYesNo(
            context_.services.Text(u"FramePruefer", u"@PRUEFERWIRKLICHLOESCHEN"))) {
        views::DeleteInspectors(*database, marked_.Ids());
        // The marks are emptied before Reread, so it has nothing to select again. If the shown row
        // was deleted, Reread makes the first row current, and the step below then marks that row.
        marked_.Clear();
        grid_->clearSelection();
        Reread();
    }
    // In every case the current row joins the marking.
    if (grid_->currentIndex().isValid())
        grid_->selectionModel()->select(grid_->currentIndex(),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Adds the ids in row order before selecting the rows. With filling_ set, selectAll cannot add
// them a second time through the selection handler.
void InspectorView::MarkAll() {
    for (int row = 0; row < model_->rowCount(); ++row)
        marked_.Add(model_->RowIdAt(row));
    filling_ = true;
    grid_->selectAll();
    filling_ = false;
    UpdateSendButton();
}

// Clears list and selection together. The handler is silenced by filling_, so the send button has
// to be updated by hand.
void InspectorView::ClearMarks() {
    marked_.Clear();
    filling_ = true;
    grid_->clearSelection();
    filling_ = false;
    UpdateSendButton();
}

// The header passes the logical column index, which matches the model's column list even when the
// columns are shown in another order.
void InspectorView::OrderByColumn(int column) {
    const std::vector<views::ListColumn>& columns = model_->Columns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return;
    const std::optional<db::Order> order =
        views::InspectorOrderFor(columns[static_cast<std::size_t>(column)].field);
    // A column for which no order is defined leaves the rows and the order in use as they are.
    if (!order)
        return;
    order_ = order;
    Reread();
}

// Sending needs at least one row and one mark, so every change to marked_ must be followed by this
// call.
void InspectorView::UpdateSendButton() {
    send_->setEnabled(model_->rowCount() > 0 && !marked_.IsEmpty());
}

}  // namespace quarin
