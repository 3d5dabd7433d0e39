/*
 * Shows the records that came from an instrument beside the customer and installation they are
 * compared with, and lets the user renumber, take over or delete them. Button actions, deletions
 * and the filter switch all end in Requery, which reads the list again, restores the selection and
 * calls ShowCurrent. That evaluates the current row, and ShowEvaluation fills both record groups,
 * colours the pairs and enables the button of the proposed action. The list shows and filters by
 * stored statuses, so an evaluation has to run before the list is read. While Requery works,
 * filling_ holds back the selection signal.
 */
#include "app/views/sync_view.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/views/list_grid.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "shell/numbering_config.h"
#include "shell/user_settings.h"
#include "views/row_id_model.h"

namespace quarin {
namespace {

// The constructor reads the column and splitter layout from this group and the destructor writes
// it back, so both must use the same keys.
const QString kLayoutGroup = QStringLiteral("FrameAbgleich");

// The labels of the compared pairs, in the order of the comparison table.
constexpr const char* kPairCaptions[views::kSyncPairCount] = {
    "Kundennr",
    "Name",
    "Strasse",
    "Plz",
    "Ort",
    "Tel.",
    "Anlagennr",
    "Anlagenart",
    "Aufstellort",
    "Anlagenname",
    "Strasse",
    "Plz",
    "Ort",
    "Kessel Herst.",
    "Kessel Typ/Baujahr",
    "Kessel Leistung",
    "Brenner Herst.",
    "Brenner Typ/Baujahr",
    "Brenner Bauart",
    "Brennstoff",
};

// The grid's headings: the status column "S", then the fields as named.
QString Heading(const QString& field) {
    return field == u"Statustext" ? QStringLiteral("S") : field;
}

// Ties an action to its button. The constructor makes one button per entry and then connects each
// by its action; an action connected without an entry here would put a null button into buttons_.
struct ActionButtonDef {
    views::SyncAction action;
    const char* name;
    const char* text;
    const char* hint;
};
constexpr ActionButtonDef kActionButtons[] = {
    {views::SyncAction::NewCustomerNumber, "BtneuKunde", "Neue Kundennr.",
     "Gibt dem Datensatz eine neue Kundennummer"},
    {views::SyncAction::NewInstallationNumber, "btNeuanlage", "Neue Anlagenr.",
     "Gibt dem Datensatz eine neue Anlagennummer"},
    {views::SyncAction::TakeCustomer, "BtKunde", "Kunde \nanlegen",
     "Legt den Kunden aus dem Gerätedatensatz an"},
    {views::SyncAction::TakeInstallation, "BtAnlage", "Anlage \nanlegen",
     "Legt die Anlage aus dem Gerätedatensatz an und ordnet ihr die Messungen zu"},
    {views::SyncAction::TakeData, "BtDaten", "Daten \nübernehmen",
     "Übernimmt die ausgefüllten Gerätedaten in Kunde und Anlage"},
};

// Set on the caption of a pair on both sides. A pair without a mark gets an empty style sheet,
// which brings back the default colour.
const QString kDiffersStyle = QStringLiteral("QLabel { color: #c00000; }");
const QString kEqualStyle = QStringLiteral("QLabel { color: #008000; }");

QColor ColourOf(const views::Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Rows in the colours of their status; selected cells with white text.
class StatusDelegate final : public QStyledItemDelegate {
public:
    // Keeps a reference only, so the model has to exist whenever the grid paints.
    StatusDelegate(const views::RowIdModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Reads the status of the whole row, whatever column is being painted, so all cells of a
        // row get the same colours.
        const std::optional<db::Record> row = model_.RecordAt(index.row());
        const std::optional<std::int64_t> status = row ? row->Get(u"Status").Int() : std::nullopt;
        // A row without a status keeps the view's own colours.
        if (!status)
            return;
        const views::SyncRowColours colours = views::SyncStatusColours(static_cast<int>(*status));
        if (colours.background)
            option->backgroundBrush = ColourOf(*colours.background);
        if (colours.highlight)
            option->palette.setColor(QPalette::Highlight, ColourOf(*colours.highlight));
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }

private:
    const views::RowIdModel& model_;
};

// The hourglass while every row is evaluated.
struct WaitCursor {
    // Override cursors stack in Qt, so each one set needs exactly one restore. The destructor
    // gives it even when the evaluation throws, and it runs before the catch block shows its
    // message.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// pair indexes kPairCaptions and must lie between 0 and kSyncPairCount - 1; it is not checked
// here.
QLabel* PairCaption(QWidget* parent, const QString& name, int pair) {
    auto* label = new QLabel(QString::fromUtf8(kPairCaptions[pair]), parent);
    label->setObjectName(name);
    return label;
}

// Read-only, because the values change through the action buttons and not by typing.
QLineEdit* PairField(QWidget* parent, const QString& name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}

// Pairs [first, last) as caption and value, in two columns of rows.
void LayPairs(QGridLayout* grid, int first, int last, const std::function<QLabel*(int)>& label,
              const std::function<QLineEdit*(int)>& value) {
    // Rounded up, so an odd count leaves the second column one short. For first 0 and last 6 there
    // are 3 rows, and pair 4 lands in row 1, grid column 2. With first equal to last this is 0,
    // but then the loop and its division never run.
    const int rows = (last - first + 1) / 2;
    for (int i = first; i < last; ++i) {
        const int row = (i - first) % rows;
        // Each pair takes two grid columns: captions go to 0 and 2, values to 1 and 3. Only the
        // value columns stretch.
        const int column = (i - first) / rows * 2;
        grid->addWidget(label(i), row, column);
        grid->addWidget(value(i), row, column + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

}  // namespace

// Builds the controls, then connects them, then restores the layout, and only then evaluates and
// reads the rows. The grid needs its model first, and the first Requery needs the connections and
// storedColumns_ in place.
SyncView::SyncView(WindowContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    AddViewCloseButton(this, bar, context_.workspace);
    for (const ActionButtonDef& def : kActionButtons) {
        auto* button = new QPushButton(QString::fromUtf8(def.text), this);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setToolTip(QString::fromUtf8(def.hint));
        button->setMinimumWidth(110);
        // Off until ShowEvaluation finds the action that fits the current row.
        button->setEnabled(false);
        buttons_[def.action] = button;
        bar->addWidget(button);
    }
    onlyOpen_ = new QCheckBox(QStringLiteral("Nur neue oder geänderte Datensätze zeigen"), this);
    onlyOpen_->setObjectName(QStringLiteral("cbNurNeue"));
    bar->addSpacing(12);
    bar->addWidget(onlyOpen_);
    bar->addStretch();
    AddViewHelpButton(this, bar, context_.workspace, kHelpTopic);
    layout->addLayout(bar);

    std::vector<views::ListColumn> columns;
    for (const QString& field : views::TransferColumns())
        columns.push_back({field, Heading(field)});
    model_ = std::make_unique<views::RowIdModel>(std::move(columns));
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("SplitterAbgleich"));
    grid_ = NewListGrid(splitter_, QStringLiteral("GridMain"), model_.get(), true);
    // A view does not own its delegate; the grid as parent is what deletes it.
    grid_->setItemDelegate(new StatusDelegate(*model_, grid_));
    // With this policy the grid builds its context menu from the actions added to it below.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char*, const char*> menu[] = {
        {"MenuOkLoeschen", "Datensätze mit \"OK\" löschen"},
        {"MenuMarkierteLoeschen", "Markierte Datensätze löschen"},
        {"MenuAlleLoeschen", "Alle löschen"},
    };
    std::vector<QAction*> menuActions;
    for (const auto& [name, text] : menu) {
        auto* action = new QAction(QString::fromUtf8(text), grid_);
        action->setObjectName(QString::fromLatin1(name));
        grid_->addAction(action);
        // Kept in the order of the menu array, since the connections below pick the actions by
        // position 0, 1 and 2.
        menuActions.push_back(action);
    }
    splitter_->addWidget(grid_);

    auto* details = new QWidget(splitter_);
    auto* detailLayout = new QHBoxLayout(details);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    // The instrument's record stands on the left, the master data on the right, with equal width.
    detailLayout->addWidget(BuildRecordGroup(false), 1);
    detailLayout->addWidget(BuildRecordGroup(true), 1);
    splitter_->addWidget(details);
    splitter_->setStretchFactor(0, 1);
    layout->addWidget(splitter_, 1);

    connect(buttons_[views::SyncAction::NewCustomerNumber], &QPushButton::clicked, this,
            &SyncView::BtneuKundeClick);
    connect(buttons_[views::SyncAction::NewInstallationNumber], &QPushButton::clicked, this,
            &SyncView::btNeuanlageClick);
    connect(buttons_[views::SyncAction::TakeCustomer], &QPushButton::clicked, this,
            &SyncView::BtKundeClick);
    connect(buttons_[views::SyncAction::TakeInstallation], &QPushButton::clicked, this,
            &SyncView::BtAnlageClick);
    connect(buttons_[views::SyncAction::TakeData], &QPushButton::clicked, this,
            &SyncView::BtDatenClick);
    connect(onlyOpen_, &QCheckBox::toggled, this, &SyncView::SetOnlyOpen);
    connect(menuActions[0], &QAction::triggered, this, &SyncView::DeleteEqualRows);
    connect(menuActions[1], &QAction::triggered, this, &SyncView::DeleteMarkedRows);
    connect(menuActions[2], &QAction::triggered, this, &SyncView::DeleteAllRows);
    // Requery moves the current row itself and shows it once at its end, so its own changes are
    // skipped here. The selection model belongs to the model the grid has now; giving the grid
    // another one would leave this connection behind.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_)
            ShowCurrent();
    });

    UserSettings& settings = UserSettings::Instance();
    // restoreState returns false for an empty or unfitting state, so the flag tells whether stored
    // widths are in use. Requery asks it too, before it fits the status column.
    storedColumns_ = grid_->horizontalHeader()->restoreState(
        settings.Value(kLayoutGroup, QStringLiteral("GridMain")).toByteArray());
    // Until the user sized the columns, each fits its heading in the
    // language shown (the translation sets the headings after this).
    if (!storedColumns_) {
        connect(model_.get(), &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    if (orientation != Qt::Horizontal)
                        return;
                    for (int column = first; column <= last; ++column)
                        grid_->resizeColumnToContents(column);
                });
    }
    const QByteArray split = settings.Value(kLayoutGroup, QStringLiteral("Splitter")).toByteArray();
    // Without a stored state the list gets 320 and the details 280, in proportion to the height
    // there is.
    if (split.isEmpty())
        splitter_->setSizes({320, 280});
    else
        splitter_->restoreState(split);

    // Every row once, so the colours and the filter rest on stored values.
    if (db::Connection* database = context_.data.Main()) {
        // After a database error the message is shown and the list is still read, with the
        // statuses stored so far.
        try {
            const WaitCursor wait;
            views::EvaluateAllTransferRows(*database, context_.services.translator);
        } catch (const db::DbError& error) {
            context_.services.prompter.ShowError(error.Message());
        }
    }
    // There is no earlier selection to find again, so the fallback takes the first row, or none in
    // an empty list.
    Requery(0, 0);
}

// The grid and the splitter are child widgets, which QWidget's destructor deletes after this body,
// so their state can still be read here.
SyncView::~SyncView() {
    UserSettings& settings = UserSettings::Instance();
    settings.SetValue(kLayoutGroup, QStringLiteral("GridMain"),
                      grid_->horizontalHeader()->saveState());
    settings.SetValue(kLayoutGroup, QStringLiteral("Splitter"), splitter_->saveState());
}

// Builds one side of the comparison and files its labels and fields under their pair index, in the
// master arrays or the instrument's. Object names are the side's prefix and the pair's label key,
// so the two sides never share a name for the same pair.
QGroupBox* SyncView::BuildRecordGroup(bool master) {
    auto* group = new QGroupBox(
        master ? QStringLiteral("Datensatz der Stammtabelle") : QStringLiteral("Datensatz Gerät"),
        this);
    group->setObjectName(master ? QStringLiteral("GroupStamm") : QStringLiteral("GroupGeraet"));
    auto& labels = master ? masterLabels_ : labels_;
    auto& values = master ? masterValues_ : values_;
    const QString labelPrefix = master ? QStringLiteral("LS") : QStringLiteral("L");
    const QString valuePrefix = master ? QStringLiteral("EditS") : QStringLiteral("Edit");
    // The customer's pairs above the installation's, on both sides alike, so
    // the two records read across.
    const auto part = [&](const char* name, int first, int last) {
        auto* panel = new QWidget(group);
        panel->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        // The two functions create the widget and store it in the same step. They capture locals
        // by reference, which is fine as LayPairs calls them before it returns.
        LayPairs(
            grid, first, last,
            [&](int i) {
                const std::size_t at = static_cast<std::size_t>(i);
                labels[at] =
                    PairCaption(panel, labelPrefix + views::kSyncPairs[at].labelKey.toString(), i);
                return labels[at];
            },
            [&](int i) {
                const std::size_t at = static_cast<std::size_t>(i);
                values[at] =
                    PairField(panel, valuePrefix + views::kSyncPairs[at].labelKey.toString());
                return values[at];
            });
        return panel;
    };
    auto* layout = new QVBoxLayout(group);
    // The pairs below kInstallationNumberPair belong to the customer, the rest to the
    // installation. Together the two calls cover every pair, and ShowEvaluation relies on that: it
    // uses the stored pointers without a null check.
    QWidget* customer =
        part(master ? "PanelKunde" : "PanelGeraetKunde", 0, views::kInstallationNumberPair);
    QWidget* installation = part(master ? "PanelAnlage" : "PanelGeraetAnlage",
                                 views::kInstallationNumberPair, views::kSyncPairCount);
    layout->addWidget(customer);
    layout->addWidget(installation);
    layout->addStretch();
    // Only the master side's panels are remembered, because only they are hidden when no customer
    // or installation was found.
    if (master) {
        customerPanel_ = customer;
        installationPanel_ = installation;
    }
    return group;
}

// Null for an action that has no button. Uses find, since operator[] would add an empty entry to
// the map.
QPushButton* SyncView::ActionButton(views::SyncAction action) const {
    const auto it = buttons_.find(action);
    return it == buttons_.end() ? nullptr : it->second;
}

// Null for a pair outside the table, as in PairValue.
QLabel* SyncView::PairLabel(int pair, bool master) const {
    if (pair < 0 || pair >= views::kSyncPairCount)
        return nullptr;
    return (master ? masterLabels_ : labels_)[static_cast<std::size_t>(pair)];
}

QLineEdit* SyncView::PairValue(int pair, bool master) const {
    if (pair < 0 || pair >= views::kSyncPairCount)
        return nullptr;
    return (master ? masterValues_ : values_)[static_cast<std::size_t>(pair)];
}

// Without a current cell the row passed on is -1. Callers take a result of 0 or less as no row.
std::int64_t SyncView::CurrentRowId() const {
    return model_->RowIdAt(grid_->currentIndex().row());
}

// Searches the rows now listed, so a record the filter hides is not found and the selection stays
// as it was. Selecting the row shows its details through the selection signal.
bool SyncView::SelectInstrumentCustomer(std::int64_t id) {
    for (int row = 0; row < model_->rowCount(); ++row) {
        const std::optional<db::Record> record = model_->RecordAt(row);
        if (record && record->Int(u"ID") == id) {
            grid_->setCurrentIndex(model_->index(row, 0));
            return true;
        }
    }
    return false;
}

void SyncView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Back on the tab after the customer view changed master data: the
    // statuses and the filter follow. The first showing was evaluated on
    // opening.
    if (shown_)
        Reread();
    // Set after the check, so the first showing does not evaluate all rows again.
    shown_ = true;
}

void SyncView::Reread() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    // Id and position are taken before the list is read again, because Requery replaces the rows
    // they refer to.
    const std::int64_t current = CurrentRowId();
    const int row = std::max(grid_->currentIndex().row(), 0);
    try {
        views::EvaluateAllTransferRows(*database, context_.services.translator);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
    Requery(current, row);
}

// Reads the list again and selects the row with rowId, or the one at fallbackRow if that record is
// gone or filtered out. The fallback is capped at the last row: after deleting the last of 5 rows
// it is min(4, 3) = 3. In an empty list it is -1 and nothing is selected.
void SyncView::Requery(std::int64_t rowId, int fallbackRow) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    filling_ = true;
    // Status is asked for by name because the delegate and ShowCurrent read it from the listed
    // rows.
    model_->SetQuery(views::TransferRowQuery(*database, onlyOpen_->isChecked()),
                     {QStringLiteral("Status")});
    int row = model_->RowOf(rowId);
    if (row < 0)
        row = std::min(fallbackRow, model_->rowCount() - 1);
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, 0));
    // The status texts follow the language.
    if (!storedColumns_)
        grid_->resizeColumnToContents(0);
    filling_ = false;
    // Called directly, as the signal was held back; it also clears the details when the list has
    // become empty.
    ShowCurrent();
}

// Evaluates the current row afresh instead of trusting the list, so the details match the master
// data as it is now.
void SyncView::ShowCurrent() {
    db::Connection* database = context_.data.Main();
    const std::int64_t rowId = CurrentRowId();
    if (!database || rowId <= 0) {
        ShowEvaluation(std::nullopt, std::nullopt);
        return;
    }
    // Taken before the evaluation, which may store a new status for the row.
    const std::optional<db::Record> listed = model_->RecordAt(grid_->currentIndex().row());
    const std::optional<std::int64_t> listedStatus =
        listed ? listed->Get(u"Status").Int() : std::nullopt;
    // Stays empty after a database error; the instrument's values are then shown without master
    // data, marks or an enabled button.
    std::optional<views::SyncEvaluation> evaluation;
    try {
        evaluation = views::EvaluateTransferRow(*database, context_.services.translator, rowId);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
    ShowEvaluation(db::Table(*database, u"Kundenin").Get(rowId), evaluation);
    // The master data changed elsewhere since the list was read: its status
    // cell follows on the next turn of the event loop.
    if (evaluation && listedStatus != static_cast<std::int64_t>(evaluation->status)) {
        // This can run inside the grid's own selection signal, where replacing the rows would
        // disturb the view. With this as context, Qt drops the call if the view is deleted first.
        QTimer::singleShot(
            0, this, [this, rowId] { Requery(rowId, std::max(grid_->currentIndex().row(), 0)); });
    }
}

// Copes with three cases: no row clears everything, a row alone fills the instrument's side, and a
// row with its evaluation fills both sides and enables a button.
void SyncView::ShowEvaluation(const std::optional<db::Record>& row,
                              const std::optional<views::SyncEvaluation>& evaluation) {
    // All off first, so at most the one button for this row's action ends up enabled.
    for (auto& [action, button] : buttons_)
        button->setEnabled(false);
    const bool shown = row && evaluation;
    customerPanel_->setVisible(shown && evaluation->customer.has_value());
    installationPanel_->setVisible(shown && evaluation->installation.has_value());
    for (int i = 0; i < views::kSyncPairCount; ++i) {
        const views::SyncPair& pair = views::kSyncPairs[static_cast<std::size_t>(i)];
        const std::size_t at = static_cast<std::size_t>(i);
        values_[at]->setText(row ? row->Text(pair.instrumentField) : QString());
        // The outer choice yields a temporary copy, which the const reference keeps alive to the
        // end of the loop pass. It is empty when nothing matched, and the master field is then
        // cleared.
        const std::optional<db::Record>& master = !shown ? std::optional<db::Record>()
                                                  : pair.side == views::SyncSide::Customer
                                                      ? evaluation->customer
                                                      : evaluation->installation;
        masterValues_[at]->setText(master ? master->Text(pair.masterField) : QString());
        const views::PairMark mark = shown ? evaluation->marks[at] : views::PairMark::Unmarked;
        const QString style = mark == views::PairMark::Differs ? kDiffersStyle
                              : mark == views::PairMark::Equal ? kEqualStyle
                                                               : QString();
        labels_[at]->setStyleSheet(style);
        masterLabels_[at]->setStyleSheet(style);
    }
    if (shown) {
        // Some evaluations may propose an action without a button, and then all stay disabled.
        if (QPushButton* button = ActionButton(evaluation->action))
            button->setEnabled(true);
    }
}

// Runs one action on the current row and brings list and details up to date. The list is read
// again even after an error, so it shows what the database holds.
void SyncView::RunAction(const Action& action) {
    db::Connection* database = context_.data.Main();
    const std::int64_t rowId = CurrentRowId();
    if (!database || rowId <= 0)
        return;
    // The position is kept because the action can settle the row and the filter then hides it; the
    // selection goes to the row that takes its place.
    const int row = grid_->currentIndex().row();
    // Built for each run, so the numbering follows the configuration as it is at the click.
    views::SyncContext sync{*database, context_.services,
                            records::NumberingRules(NumberingOf(context_.config))};
    try {
        action(sync, rowId);
        // Stored before the list is read again, so the filter sees it.
        views::EvaluateTransferRow(*database, context_.services.translator, rowId);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
    Requery(rowId, row);
}

// The shared frame of the three deletions. The count that remove returns is not used.
void SyncView::RunDelete(const std::function<int(views::SyncContext&)>& remove) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    const int row = std::max(grid_->currentIndex().row(), 0);
    views::SyncContext sync{*database, context_.services,
                            records::NumberingRules(NumberingOf(context_.config))};
    try {
        remove(sync);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
    // If the current row was deleted its id is not found, and the row that moved up to its
    // position is selected.
    Requery(CurrentRowId(), row);
}

// The five click handlers differ only in the function they hand to RunAction, which supplies the
// row, the error message and the new read of the list.
void SyncView::BtneuKundeClick() {
    RunAction(&views::GiveNewCustomerNumber);
}

void SyncView::btNeuanlageClick() {
    RunAction(&views::GiveNewInstallationNumber);
}

void SyncView::BtKundeClick() {
    RunAction(&views::TakeCustomer);
}

void SyncView::BtAnlageClick() {
    RunAction(&views::TakeInstallation);
}

void SyncView::BtDatenClick() {
    RunAction(&views::TakeData);
}

// Serves callers and the check box's toggled signal alike. A caller's change only ticks the box;
// the signal then calls this again with equal states, so the list is read once and not twice.
void SyncView::SetOnlyOpen(bool on) {
    if (onlyOpen_->isChecked() != on) {
        onlyOpen_->setChecked(on);  // comes back here through the signal
        return;
    }
    Requery(CurrentRowId(), std::max(grid_->currentIndex().row(), 0));
}

// The views:: prefix is needed here: without it the name would mean this method.
void SyncView::DeleteEqualRows() {
    RunDelete(&views::DeleteEqualRows);
}

// Row numbers hold only for the list as it stands, so they are turned into row ids before anything
// is deleted. The lambda carries its own copy of them.
void SyncView::DeleteMarkedRows() {
    std::vector<std::int64_t> ids;
    for (const int row : MarkedRows(grid_))
        ids.push_back(model_->RowIdAt(row));
    RunDelete([ids](views::SyncContext& sync) { return views::DeleteMarkedRows(sync, ids); });
}

void SyncView::DeleteAllRows() {
    RunDelete(&views::DeleteAllRows);
}

}  // namespace quarin
