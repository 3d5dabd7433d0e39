/*
 * Puts filter controls above a grid of measurements and stacks a detail view behind the grid as a
 * second page. A change in a filter control runs ApplyFilter, which turns the controls into a
 * query for the model and goes to the last row. Commands turn the current or the selected rows
 * into measurement ids, and those that change data then reread the model. While filling_ is set,
 * ApplyFilter returns at once, so code can set several controls and query once afterwards. The
 * detail view reports its own changes by a signal, on which the list rereads itself.
 */
#include "app/views/measurement_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "app/views/list_grid.h"
#include "app/views/measurement_view.h"
#include "app/views/pick_list_dialog.h"
#include "base/clock.h"
#include "db/connection.h"
#include "db/table.h"
#include "lang/language_service.h"
#include "records/kind_filter_list.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "views/measurement_assignment.h"
#include "views/measurement_deletion.h"
#include "views/measurement_export.h"
#include "views/row_id_model.h"

namespace quarin {
namespace {

// Passed together with a text key to services.Text, which gives the messages that Export shows.
constexpr QStringView kWindow = u"FrameMess";

// The list's columns: field, design-time title.
const std::vector<views::ListColumn>& ListColumns() {
    // Built by the lambda on the first call and shared afterwards. The order of the pairs is the
    // order of the grid's columns, and the constructor addresses one of them by its number.
    static const std::vector<views::ListColumn> columns = [] {
        std::vector<views::ListColumn> list;
        const std::pair<const char*, const char*> fields[] = {
            {"MID", "Lfd.Nr."},       {"Typname", "Ger."},
            {"Messart", "Messart"},   {"Bezeichnung", "Bezeichnung"},
            {"Zeit", "Zeit"},         {"KndNr", "KndNr"},
            {"ANr", "Anlagennr."},    {"TID", "Übertragung"},
            {"SerNr", "SerNr"},       {"PrName", "PrName"},
            {"AArt", "AArt"},         {"AName", "AName"},
            {"APLZ", "APLZ"},         {"AOrt", "AOrt"},
            {"AStrasse", "AStrasse"}, {"Aufstellort", "Aufstellort"},
            {"KName", "KName"},       {"KPLZ", "KPLZ"},
            {"KOrt", "KOrt"},         {"KStrasse", "KStrasse"},
            {"Messnr", "Messnr"}};
        // The titles go through fromUtf8 because one of them holds an umlaut; the field names are
        // plain ASCII.
        for (const auto& [field, title] : fields)
            list.push_back({QString::fromLatin1(field), QString::fromUtf8(title)});
        return list;
    }();
    return columns;
}

}  // namespace

// Creates the widgets first, connects them next and sets the starting filter last, so that filling
// the choices runs no query.
MeasurementList::MeasurementList(WindowContext& context, views::Picker* picker, QWidget* parent)
    : QWidget(parent), context_(context), picker_(picker) {
    // From here on picker_ is not null, which the handlers rely on when they dereference it.
    // ownPicker_ stays empty where the caller brought a picker, which the caller then has to keep
    // alive.
    if (!picker_) {
        ownPicker_ = std::make_unique<QtPicker>(context.language);
        picker_ = ownPicker_.get();
    }
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    AddViewCloseButton(this, bar, context_.workspace);
    auto* groupLabel = new QLabel(QStringLiteral("Gruppe"), this);
    groupLabel->setObjectName(QStringLiteral("LabelGruppe"));
    group_ = new QComboBox(this);
    group_->setObjectName(QStringLiteral("ComboGruppe"));
    group_->addItems(views::GroupTexts());
    auto* kindLabel = new QLabel(QStringLiteral("Messart"), this);
    kindLabel->setObjectName(QStringLiteral("LabelMessart"));
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("ComboMessart"));
    // The entries go in unchanged order, so a position in the box is also a position in
    // KindFilterEntries. ApplyFilter uses it as such.
    for (const records::KindFilterEntry& entry : records::KindFilterEntries())
        kind_->addItem(entry.text);
    auto* fromLabel = new QLabel(QStringLiteral("Von"), this);
    fromLabel->setObjectName(QStringLiteral("LabelVon"));
    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("DateVon"));
    from_->setCalendarPopup(true);
    from_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto* toLabel = new QLabel(QStringLiteral("Bis"), this);
    toLabel->setObjectName(QStringLiteral("LabelBis"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("DateBis"));
    to_->setCalendarPopup(true);
    to_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    for (QWidget* w : std::initializer_list<QWidget*>{groupLabel, group_, kindLabel, kind_,
                                                      fromLabel, from_, toLabel, to_})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);

    auto* bar2 = new QHBoxLayout;
    assigned_ = new QCheckBox(QStringLiteral("Zugeordnete Messungen"), this);
    assigned_->setObjectName(QStringLiteral("CheckZugeordnet"));
    unassigned_ = new QCheckBox(QStringLiteral("Nicht zugeordnete Messungen"), this);
    unassigned_->setObjectName(QStringLiteral("CheckNichtZugeordnet"));
    byNumber_ = new QRadioButton(QStringLiteral("Nr."), this);
    byNumber_->setObjectName(QStringLiteral("RadioNr"));
    byNumber_->setChecked(true);
    byTime_ = new QRadioButton(QStringLiteral("Time"), this);
    byTime_->setObjectName(QStringLiteral("RadioTime"));
    auto* open = new QPushButton(QStringLiteral("Messung"), this);
    open->setObjectName(QStringLiteral("BtMessung"));
    auto* table = new QPushButton(QStringLiteral("Messwerttabelle"), this);
    table->setObjectName(QStringLiteral("BtMesswerttabelle"));
    delete_ = new QPushButton(QStringLiteral("Löschen"), this);
    delete_->setObjectName(QStringLiteral("BtLoeschen"));
    export_ = new QPushButton(QStringLiteral("Export"), this);
    export_->setObjectName(QStringLiteral("BtExport"));
    auto* menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("BtMenu"));
    menuButton->setText(QStringLiteral("☰"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    // Adds one menu item: its object name, its text and the member function it runs. The menu
    // offers deletion a second time, next to the button, through the same handler.
    const auto entry = [&](const char* name, const char* text, void (MeasurementList::*slot)()) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    entry("MenuZuordnen", "Zuordnen", &MeasurementList::Assign);
    entry("MenuZuordnungAufheben", "Zuordnung aufheben", &MeasurementList::RemoveAssignment);
    entry("MenuKundeAnlage", "Kunde / Anlage öffnen", &MeasurementList::OpenCustomer);
    entry("MenuMarkieren", "Datensatz markieren", &MeasurementList::ToggleMark);
    entry("MenuMessungLoeschen", "Messung löschen", &MeasurementList::DeleteSelected);
    menuButton->setMenu(menu);
    for (QWidget* w : std::initializer_list<QWidget*>{assigned_, unassigned_, byNumber_, byTime_,
                                                      open, table, delete_, export_, menuButton})
        bar2->addWidget(w);
    bar2->addStretch();
    layout->addLayout(bar2);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PagesMess"));
    model_ = std::make_unique<views::RowIdModel>(ListColumns());
    grid_ = NewListGrid(pages_, QStringLiteral("GridMess"), model_.get(), true);
    // Counted from 0, column 4 is Zeit in ListColumns; moving that field means changing this
    // number too.
    grid_->setColumnWidth(4, 110);  // the whole date and time
    pages_->addWidget(grid_);
    view_ = new MeasurementView(context_, *picker_, QStringLiteral("FrameMessung2"), pages_);
    // The view's object name is FrameMessung2, but its texts are looked up under FrameMessung1,
    // the name measurement_view.cpp also uses for its messages.
    MarkAsFrame(view_);
    TranslateWidgetTree(context_.language, view_, QStringLiteral("FrameMessung1"));
    pages_->addWidget(view_);
    layout->addWidget(pages_, 1);

    connect(group_, &QComboBox::currentIndexChanged, this, &MeasurementList::ApplyFilter);
    connect(kind_, &QComboBox::currentIndexChanged, this, &MeasurementList::ApplyFilter);
    connect(from_, &QDateEdit::dateChanged, this, &MeasurementList::ApplyFilter);
    connect(to_, &QDateEdit::dateChanged, this, &MeasurementList::ApplyFilter);
    // One radio button is enough here: the two share a parent and so exclude each other, and
    // choosing byNumber_ toggles byTime_ off.
    connect(byTime_, &QRadioButton::toggled, this, &MeasurementList::ApplyFilter);
    // The two check boxes exclude each other.
    connect(assigned_, &QCheckBox::toggled, this, [this](bool on) {
        // Unchecking the other box fires its own handler, so checking this one while the other is
        // on applies the filter twice. It ends there, because a box going off changes no further
        // box.
        if (on)
            unassigned_->setChecked(false);
        ApplyFilter();
    });
    connect(unassigned_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            assigned_->setChecked(false);
        ApplyFilter();
    });
    connect(open, &QPushButton::clicked, this, &MeasurementList::OpenMeasurement);
    connect(table, &QPushButton::clicked, this, &MeasurementList::ShowTable);
    connect(delete_, &QPushButton::clicked, this, &MeasurementList::DeleteSelected);
    connect(export_, &QPushButton::clicked, this, &MeasurementList::Export);
    connect(grid_, &QTableView::doubleClicked, this, &MeasurementList::OpenMeasurement);
    // This and the next connection belong to the selection model the grid has now. Setting another
    // model on the grid would give it a new selection model, and both would stop working.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { delete_->setEnabled(grid_->selectionModel()->hasSelection()); });
    // An invalid current index, as in an emptied list, leaves the view with the measurement it
    // shows.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // While the view is up, moving in the list shows each row.
                if (pages_->currentWidget() == view_ && current.isValid())
                    view_->ShowMeasurement(MidAt(current.row()));
            });
    // The lambda drops the id that the signal carries, since the list rereads as a whole.
    connect(view_, &MeasurementView::MeasurementChanged, this, [this] { Reread(); });

    // A new list starts with every measurement from 2000 up to today.
    filling_ = true;
    // With filling_ set, the signals of these settings end in ApplyFilter without a query; the one
    // call after them sees the complete filter.
    group_->setCurrentIndex(views::kGroupAll);
    kind_->setCurrentIndex(0);
    from_->setDate(QDate(2000, 1, 1));
    // Today comes from the service clock and not from the system directly, so a substituted clock
    // also moves this date.
    to_->setDate(context_.services.clock.Now().date());
    filling_ = false;
    ApplyFilter();
}

// Defined here, where QtPicker and RowIdModel are complete types: the header only declares them,
// and unique_ptr needs the full type to delete its object.
MeasurementList::~MeasurementList() = default;

// Switches the group from outside and clears both assignment boxes, while kind, dates and sorting
// stay as the user left them. The signals this causes are muted by filling_, so the list is
// queried once.
void MeasurementList::SelectMeasurementGroup(int index) {
    filling_ = true;
    group_->setCurrentIndex(index);
    assigned_->setChecked(false);
    unassigned_->setChecked(false);
    filling_ = false;
    ApplyFilter();
}

void MeasurementList::ApplyFilter() {
    // Without a database the rows already listed stay, and so do the buttons' states.
    db::Connection* database = context_.data.Main();
    if (filling_ || !database)
        return;
    views::MeasurementFilter filter;
    filter.group = group_->currentIndex();
    const std::vector<records::KindFilterEntry>& kinds = records::KindFilterEntries();
    // Position 0, and -1 for no choice, leave filter.kind at its default. Position 3, for example,
    // takes kinds[3]; the upper bound keeps the access inside the list.
    if (kind_->currentIndex() > 0 && kind_->currentIndex() < static_cast<int>(kinds.size()))
        filter.kind = kinds[static_cast<std::size_t>(kind_->currentIndex())];
    filter.from = from_->date();
    filter.to = to_->date();
    filter.assignedOnly = assigned_->isChecked();
    filter.unassignedOnly = unassigned_->isChecked();
    filter.byTime = byTime_->isChecked();
    // Export needs one chosen kind. Export() asks the button for this state again, so the rule is
    // decided in this place alone.
    export_->setEnabled(!filter.kind.AllKinds());
    model_->SetQuery(
        views::MeasurementQuery(*database, filter, views::LastTransferNumber(*database)));
    // With 12 rows the current one becomes row 11. An empty list has no row to go to, so the step
    // is left out.
    if (model_->rowCount() > 0) {
        const QModelIndex last = model_->index(model_->rowCount() - 1, 0);
        grid_->setCurrentIndex(last);
        grid_->scrollTo(last);
    }
    // Set by hand as well, because Qt clears the selection on a model reset without emitting
    // selectionChanged.
    delete_->setEnabled(grid_->selectionModel()->hasSelection());
}

// Keeps the user's place by id, not by row number, since rows may shift. If the id is gone and 9
// rows remain, row 8 becomes current; an empty list gets no current row.
void MeasurementList::Reread() {
    // Has to be read before Refresh, after which the same row number may stand for another
    // measurement.
    const std::int64_t current = model_->RowIdAt(grid_->currentIndex().row());
    model_->Refresh();
    const int row = model_->RowOf(current);
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, 0));
    else if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

// Gives 0 where the row has no record, and callers take 0 as "no measurement". Without a current
// index the row passed in is -1.
std::int64_t MeasurementList::MidAt(int row) const {
    const std::optional<db::Record> record = model_->RecordAt(row);
    return record ? record->Int(u"MID") : 0;
}

std::vector<std::int64_t> MeasurementList::SelectedMids() const {
    std::vector<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // selectedRows promises no order by position. Rows reported as 7, 2, 5 are handled as 2, 5, 7,
    // so the ids follow the list from top to bottom.
    std::sort(rows.begin(), rows.end());
    std::vector<std::int64_t> mids;
    for (int row : rows)
        mids.push_back(MidAt(row));
    return mids;
}

// Reread loads the view anew only if the current row changes on the way. The same measurement may
// have new data without that, so it is loaded again here when the view is up.
void MeasurementList::AfterChange() {
    Reread();
    if (pages_->currentWidget() == view_ && view_->Mid() != 0)
        view_->ShowMeasurement(view_->Mid());
}

// Hands over the whole selection in one call. A false result means nothing to show anew, and both
// grid and view are left alone.
void MeasurementList::Assign() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    views::ViewContext view{*database, context_.services, *picker_, context_.config.PicturesFolder,
                            context_.config.ProgramMode};
    if (views::AssignInstallation(view, SelectedMids(), views::AssignFrom::List))
        AfterChange();
}

// Works like Assign, on the whole selection and with a reload of the open view after success.
void MeasurementList::RemoveAssignment() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    views::ViewContext view{*database, context_.services, *picker_, context_.config.PicturesFolder,
                            context_.config.ProgramMode};
    if (views::RemoveAssignment(view, SelectedMids()))
        AfterChange();
}

void MeasurementList::DeleteSelected() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    views::ViewContext view{*database, context_.services, *picker_, context_.config.PicturesFolder,
                            context_.config.ProgramMode};
    if (views::DeleteMeasurements(view, SelectedMids())) {
        // Drops the selection so that it cannot carry over to rows that remain. clearSelection
        // leaves the current index in place, and Reread starts from that.
        grid_->clearSelection();
        // Reread and not AfterChange: the measurement in the view may be among the deleted ones,
        // and loading it again could end in an error message.
        Reread();
    }
}

// Works on the current row, not on the selection, so one call changes one measurement even if
// several rows are marked.
void MeasurementList::ToggleMark() {
    db::Connection* database = context_.data.Main();
    const std::int64_t mid = MidAt(grid_->currentIndex().row());
    if (!database || mid == 0)
        return;
    views::ToggleMark(*database, mid);
    Reread();
}

void MeasurementList::Export() {
    db::Connection* database = context_.data.Main();
    // The button's state is checked here too, since this method is public and can be called
    // without the button.
    if (!database || !export_->isEnabled())
        return;
    // The documents folder is proposed until a file has been chosen for the first time.
    const QString proposed =
        exportedOnce_ ? QString() : QDir(context_.config.DocumentsFolder).filePath(QString());
    const QString path = context_.services.prompter.ChooseSaveFile(
        context_.services.Text(kWindow, u"@CSVSPEICHERN"), QStringLiteral("*.csv"), proposed);
    // An empty path counts as cancelled, and the next call proposes the documents folder again if
    // it did so now.
    if (path.isEmpty())
        return;
    // Set before writing, so an export that fails after the choice counts as well.
    exportedOnce_ = true;
    std::vector<std::int64_t> mids;
    // Takes the listed rows from first to last, whatever is selected: the filter decides what goes
    // into the file.
    for (int row = 0; row < model_->rowCount(); ++row)
        mids.push_back(MidAt(row));
    if (!views::ExportMeasurements(*database, mids, path, context_.services))
        context_.services.prompter.ShowError(context_.services.Text(kWindow, u"@EXPORTFEHLER") +
                                             u' ' + path);
}

void MeasurementList::OpenMeasurement() {
    const std::int64_t mid = MidAt(grid_->currentIndex().row());
    if (mid == 0)
        return;
    // The page changes after a successful load, so a measurement that cannot be loaded leaves the
    // user in the list.
    if (view_->ShowMeasurement(mid))
        pages_->setCurrentWidget(view_);
}

// The view keeps its measurement, but while the grid is up it no longer follows the current row.
void MeasurementList::ShowTable() {
    pages_->setCurrentWidget(grid_);
}

void MeasurementList::OpenCustomer() {
    const std::optional<db::Record> row = model_->RecordAt(grid_->currentIndex().row());
    // A row whose AID is 0 or below opens nothing.
    if (!row || row->Int(u"AID") <= 0)
        return;
    // If the workspace does not open the view, there is nothing to hand the numbers to.
    if (!context_.workspace.Open(WindowEntry::Customers))
        return;
    // The cast gives null if no view is found or if it does not take a start customer; the view
    // then stays open without a jump.
    if (auto* customers =
            dynamic_cast<StartCustomerTarget*>(context_.workspace.FindView(WindowEntry::Customers)))
        customers->ShowStartCustomer(row->Text(u"KndNr"), row->Text(u"ANr"));
}

void MeasurementList::keyPressEvent(QKeyEvent* event) {
    // The development mode's quick delete: no question, but the same cascade,
    // so no value rows are left behind without their measurement.
    db::Connection* database = context_.data.Main();
    // Takes the current row alone, even if several are selected, unlike DeleteSelected.
    if (event->key() == Qt::Key_Delete && context_.config.ProgramMode == 3 && database) {
        const std::int64_t mid = MidAt(grid_->currentIndex().row());
        if (mid != 0) {
            views::DeleteMeasurement(*database, mid, context_.config.PicturesFolder);
            Reread();
        }
        // The key counts as handled even without a current row, so it does not travel on to the
        // parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quarin
