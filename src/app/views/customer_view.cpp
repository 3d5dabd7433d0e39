/*
 * Builds a view of three pages over customers, installations and measurements, with a tree on the
 * middle page that steers six inner pages. Selecting a node runs NodeSelected, which switches
 * through ShowInner or ShowPage; these ask the guard and save the open form before a new record is
 * loaded. kid_ and aid_ name the records the forms stand for, and zero means none. filling_ is
 * raised around changes that the signal handlers must not answer. Work on the database ends early
 * when the main one is not open.
 */
#include "app/views/customer_view.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "app/exchange/cloud_export_action.h"
#include "app/lang/window_translation.h"
#include "app/shell/window_context.h"
#include "app/views/list_grid.h"
#include "app/views/measurement_view.h"
#include "app/views/pick_list_dialog.h"
#include "base/clock.h"
#include "db/connection.h"
#include "db/table.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "shell/numbering_config.h"
#include "shell/user_settings.h"
#include "views/column_order.h"
#include "views/customer_deletion.h"
#include "views/customer_lists.h"
#include "views/installation_owner.h"
#include "views/installation_table_model.h"
#include "views/measurement_deletion.h"
#include "views/row_id_model.h"

namespace quarin {
namespace {

// The window name under which the messages of this view are looked up. The same string serves
// below as the settings group of the grid layouts.
constexpr QStringView kWindow = u"FormMDat";
const QString kLayoutGroup = QStringLiteral("FormMDat");

// Tree item data: the node's tag and ids.
constexpr int kTagRole = Qt::UserRole + 1;
// The ids are written by FillTree as qlonglong and read back with toLongLong in NodeSelected and
// SyncTree, so both sides must change together. Counting up from Qt::UserRole keeps clear of the
// roles Qt uses itself.
constexpr int kKidRole = Qt::UserRole + 2;
constexpr int kAidRole = Qt::UserRole + 3;
constexpr int kMidRole = Qt::UserRole + 4;

// MarkMissing sets this on empty required fields. An empty style sheet takes it off again, which
// also happens whenever a form is filled.
const QString kMissingStyle = QStringLiteral("QLineEdit { background: #ff8080; }");

// Pairs a database field with its label. The field name is read as Latin-1 and also forms the
// object names of the widgets, while the label is read as UTF-8 because it may hold umlauts.
struct FormField {
    const char* field;
    const char* label;
};

// The customer inner page: field, design-time label.
constexpr FormField kCustomerFields[] = {
    {"Kundennr", "Kundennr"}, {"Name1", "Name"},  {"Name2", "Name 2"}, {"Strasse", "Strasse"},
    {"Plz", "Plz"},           {"Ort", "Ort"},     {"Tel", "Tel."},     {"Fax", "Fax"},
    {"Email", "Email"},       {"Mobil", "Mobil"},
};
// The installation master data page, group by group.
constexpr FormField kKindFields[] = {
    {"Anlagennr", "Anlagennr"},
    {"AnlagenArt", "Anlagenart"},
    {"Brennstoff", "Brennstoff"},
    {"Tankvolumen", "Tankvolumen"},
    {"Zaehlernr", "Zählernr"},
    {"AbgasBauart", "Abgasanlage Bauart"},
    {"AbgasZugbegrenzer", "Zugbegrenzer"},
    {"Brennstoffleitung", "Brennstoffleitung"},
    {"Aufstellort", "Aufstellort"},
};
// The installation tables are used twice: BuildInstallationForm makes the edit boxes from them and
// SaveShownEntry picks the fields to write. A field may stand in one of them only, because
// installationEdits_ holds a single box per name and a second one would replace the first.
constexpr FormField kBoilerFields[] = {
    {"KsBauart", "Bauart"},     {"KsHersteller", "Hersteller"},
    {"KsSernr", "Seriennr"},    {"KsTypJahr", "Typ/Baujahr"},
    {"KsLeistung", "Leistung"}, {"KSBetriebsweise", "Betriebsweise"},
};
constexpr FormField kBurnerFields[] = {
    {"BrHersteller", "Hersteller"}, {"BrSernr", "Seriennr"},           {"BrTypJahr", "Typ/Baujahr"},
    {"BrBauart", "Bauart"},         {"Brsteuergeraet", "Steuergerät"}, {"BrDuese", "Düse"},
};
constexpr FormField kBuildingFields[] = {
    {"GebBaujahr", "Baujahr"},
    {"GebArt", "Gebäudeart"},
    {"GebWSchutz", "Wärmeschutz"},
    {"GebGeschosshoehe", "Geschosshöhe"},
    {"GebGeschosszahl", "Geschosszahl"},
    {"GebHeizflaeche", "Heizfläche"},
    {"GebWohneinheiten", "Wohneinheiten"},
};
// These two groups share the address page and are saved together. The name fields here belong to
// `Anlagen` and are called Name and Name2, while the customer form uses Name1 and Name2 of
// `Kunden`.
constexpr FormField kAddressFields[] = {
    {"Name", "Name"}, {"Name2", "Name 2"}, {"Strasse", "Strasse"},
    {"Plz", "Plz"},   {"Ort", "Ort"},      {"Tel", "Tel."},
    {"Fax", "Fax"},   {"Email", "Email"},  {"Mobil", "Mobil"},
};
constexpr FormField kPlanFields[] = {
    {"Messart1bez", "Messart"},
    {"Messart1Intervall", "Intervall (Monate)"},
    {"LetzteMessung", "Letzte Messung"},
    {"NaechsteMessung", "Nächste Messung"},
};
// The filter panel of the installations table.
constexpr FormField kFilterFields[] = {
    {"Name", "Name"},       {"Strasse", "Strasse"},      {"AnlagenArt", "Anlagenart"},
    {"Messart", "Messart"}, {"Tage", "Fällig in Tagen"},
};

// The parent owns the button. The object name is what tells the widgets apart for code that looks
// them up, so it stays the same whatever language the text is shown in.
QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* Label(QWidget* parent, const QString& name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    return label;
}

// Uses the field name as the column title too.
std::vector<views::ListColumn> Columns(const QStringList& fields) {
    std::vector<views::ListColumn> columns;
    for (const QString& field : fields)
        columns.push_back({field, field});
    return columns;
}

// Reads the id field of each marked row, in the order MarkedRows gives them. A row whose record
// can't be read is skipped, so the result may be shorter than the selection: three marked rows
// with one unreadable give two ids.
std::vector<std::int64_t> SelectedIds(const QTableView* grid, const views::RowIdModel& model,
                                      QStringView field) {
    std::vector<std::int64_t> ids;
    for (int row : MarkedRows(grid)) {
        if (const std::optional<db::Record> record = model.RecordAt(row))
            ids.push_back(record->Int(field));
    }
    return ids;
}

// A click on a column title of a grid over `table`: the order of the index
// on exactly that column's field, kept in `order`; false when there is none.
bool TakeColumnOrder(QStringView table, const QStringList& columns, int column,
                     std::optional<db::Order>& order) {
    // A column outside the list, or one without a matching index, leaves `order` untouched. The
    // callers then skip the new query and the grid keeps its present order.
    if (column < 0 || column >= columns.size())
        return false;
    std::optional<db::Order> found =
        views::OrderForColumn(db::RequireTable(db::DatabaseKind::Main, table), columns[column]);
    if (!found)
        return false;
    order = std::move(found);
    return true;
}

}  // namespace

CustomerView::CustomerView(WindowContext& context, views::Picker* picker, QWidget* parent)
    : QWidget(parent), context_(context), picker_(picker) {
    // A picker passed in stays the caller's and must outlive the view. Without one the view makes
    // its own and keeps it in ownPicker_, so picker_ is set before the pages are built and can be
    // used without a null test.
    if (!picker_) {
        ownPicker_ = std::make_unique<QtPicker>(context.language);
        picker_ = ownPicker_.get();
    }
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    AddViewCloseButton(this, bar, context_.workspace);
    QPushButton* toCustomers = Button(this, "BtKundentabelle", "Kundentabelle");
    QPushButton* toCustomer = Button(this, "BtKunde", "Kunde");
    QPushButton* toInstallations = Button(this, "BtAnlagentabelle", "Anlagentabelle");
    for (QPushButton* b : {toCustomers, toCustomer, toInstallations})
        bar->addWidget(b);
    bar->addStretch();
    AddViewHelpButton(this, bar, context_.workspace, kHelpTopic);
    layout->addLayout(bar);

    // The models have to exist before the pages, because the Build functions hand their raw
    // pointers to the grids.
    customers_ = std::make_unique<views::RowIdModel>(Columns(views::CustomerColumns()));
    own_ = std::make_unique<views::RowIdModel>(Columns(views::CustomerInstallationColumns()));
    measurements_ =
        std::make_unique<views::RowIdModel>(Columns(views::InstallationMeasurementColumns()));
    installations_ = std::make_unique<views::InstallationTableModel>(views::InstallationColumns());

    // The order of these three calls fixes the page numbers used throughout: 0 is the customer
    // table, 1 the tree with its inner pages, 2 the installations table. ShowPage and ShownEntry
    // rely on them.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PagesMDat"));
    pages_->addWidget(BuildCustomerTable());
    pages_->addWidget(BuildCustomerPage());
    pages_->addWidget(BuildInstallationsTable());
    layout->addWidget(pages_, 1);

    connect(toCustomers, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(toCustomer, &QPushButton::clicked, this, [this] { ShowPage(1); });
    connect(toInstallations, &QPushButton::clicked, this, [this] { ShowPage(2); });

    // The keys must be the same as in the destructor, or a saved layout is not found again.
    // restoreState returns false when there is no usable state, as on the first start, and such a
    // grid is noted in unfitted_ so that showEvent can size its columns.
    UserSettings& settings = UserSettings::Instance();
    const std::pair<QTableView*, const char*> grids[] = {{customerGrid_, "GridKunden"},
                                                         {installationGrid_, "GridAnlagen"},
                                                         {ownGrid_, "GridAnlagenKunde"},
                                                         {measurementGrid_, "GridMessungen"}};
    for (const auto& [grid, key] : grids) {
        if (!grid->horizontalHeader()->restoreState(
                settings.Value(kLayoutGroup, QString::fromLatin1(key)).toByteArray()))
            unfitted_.push_back(grid);
    }
    // Comes after the pages are built, since the queries read the search and filter fields and the
    // send buttons are updated along the way.
    RefreshAll();
    pages_->setCurrentIndex(0);
    guard_.Reset();
}

// The grids are child widgets and are freed only later by the QWidget destructor, so their headers
// can still be read here. The layouts are thus stored once, when the view goes.
CustomerView::~CustomerView() {
    UserSettings& settings = UserSettings::Instance();
    const std::pair<QTableView*, const char*> grids[] = {{customerGrid_, "GridKunden"},
                                                         {installationGrid_, "GridAnlagen"},
                                                         {ownGrid_, "GridAnlagenKunde"},
                                                         {measurementGrid_, "GridMessungen"}};
    for (const auto& [grid, key] : grids)
        settings.SetValue(kLayoutGroup, QString::fromLatin1(key),
                          grid->horizontalHeader()->saveState());
}

// The widths wait until the first show because the main window translates a view after making it,
// and the headings may change their length then. The list is emptied so that a later show doesn't
// undo widths the user has set since.
void CustomerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    for (QTableView* grid : unfitted_)
        WidenColumnsToHeadings(grid);
    unfitted_.clear();
}

QWidget* CustomerView::BuildCustomerTable() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageKundentabelle"));
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(Label(page, QStringLiteral("LabelSuchbegriff"), "Suchbegriff"));
    search_ = new QLineEdit(page);
    search_->setObjectName(QStringLiteral("EditSuchbegriff"));
    bar->addWidget(search_, 1);
    QPushButton* filterOn = Button(page, "BtFilterName", "Nach Name filtern");
    QPushButton* filterOff = Button(page, "BtFilterAus", "Filter deaktivieren");
    QPushButton* add = Button(page, "BtNeuKunde", "NEU");
    QPushButton* remove = Button(page, "BtLoeschenKunde", "Löschen");
    for (QPushButton* b : {filterOn, filterOff, add, remove})
        bar->addWidget(b);
    layout->addLayout(bar);
    auto* body = new QHBoxLayout;
    auto* navigation = new QVBoxLayout;
    // The grid is made before the navigation buttons although it stands to their right, because
    // AddRecordNavigation needs it as an argument.
    customerGrid_ = NewListGrid(page, QStringLiteral("GridKunden"), customers_.get(), true);
    AddRecordNavigation(page, navigation, customerGrid_);
    navigation->addStretch();
    body->addLayout(navigation);
    body->addWidget(customerGrid_, 1);
    layout->addLayout(body, 1);

    connect(filterOn, &QPushButton::clicked, this, [this] { FilterCustomers(true); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { FilterCustomers(true); });
    connect(filterOff, &QPushButton::clicked, this, [this] { FilterCustomers(false); });
    connect(add, &QPushButton::clicked, this, &CustomerView::NewCustomer);
    connect(remove, &QPushButton::clicked, this, &CustomerView::DeleteCustomers);
    connect(customerGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The record is taken before the page changes. ShowPage(1) may itself load the current row
        // when the tree is still empty; the two calls after it make sure that the clicked customer
        // is the one shown.
        if (const std::optional<db::Record> row = customers_->RecordAt(index.row())) {
            if (ShowPage(1)) {
                BuildTree(row->Int(u"KID"), 0);
                ShowCustomer(row->Int(u"KID"));
            }
        }
    });
    connect(customerGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CustomerView::OrderCustomers);
    return page;
}

QWidget* CustomerView::BuildCustomerPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageKunde"));
    auto* layout = new QHBoxLayout(page);
    auto* splitter = new QSplitter(page);
    tree_ = new QTreeWidget(splitter);
    tree_->setObjectName(QStringLiteral("TreeKunde"));
    tree_->setHeaderHidden(true);
    splitter->addWidget(tree_);
    // The pages must be added in the order of the Inner values, since ShowInner passes such a
    // value straight to setCurrentIndex and ShownEntry compares the index with them: customer,
    // installations, master data, address, measurements, single measurement.
    inner_ = new QStackedWidget(splitter);
    inner_->setObjectName(QStringLiteral("PagesKunde"));
    inner_->addWidget(BuildCustomerInner());

    auto* ownPage = new QWidget(inner_);
    auto* ownLayout = new QVBoxLayout(ownPage);
    auto* ownBar = new QHBoxLayout;
    ownBar->addWidget(Label(ownPage, QStringLiteral("LabelAnlagenDesKunden"), "Anlagen"));
    ownBar->addStretch();
    QPushButton* addOwn = Button(ownPage, "BtNeuAnlage", "NEU");
    QPushButton* removeOwn = Button(ownPage, "BtLoeschenAnlage", "Löschen");
    ownBar->addWidget(addOwn);
    ownBar->addWidget(removeOwn);
    ownLayout->addLayout(ownBar);
    ownGrid_ = NewListGrid(ownPage, QStringLiteral("GridAnlagenKunde"), own_.get(), true);
    ownLayout->addWidget(ownGrid_, 1);
    inner_->addWidget(ownPage);

    inner_->addWidget(BuildInstallationForm(false));
    inner_->addWidget(BuildInstallationForm(true));

    auto* measurementsPage = new QWidget(inner_);
    auto* mLayout = new QVBoxLayout(measurementsPage);
    auto* mBar = new QHBoxLayout;
    mBar->addWidget(Label(measurementsPage, QStringLiteral("LabelMessungen"), "Messungen"));
    mBar->addStretch();
    QPushButton* removeMeasurements = Button(measurementsPage, "BtLoeschenMessung", "Löschen");
    mBar->addWidget(removeMeasurements);
    mLayout->addLayout(mBar);
    measurementGrid_ =
        NewListGrid(measurementsPage, QStringLiteral("GridMessungen"), measurements_.get(), true);
    measurementGrid_->setColumnWidth(2, 110);
    mLayout->addWidget(measurementGrid_, 1);
    inner_->addWidget(measurementsPage);

    // The embedded measurement view has its own window name, FrameMessung1, and is translated
    // under it here. It borrows the picker, which therefore has to live as long as this page.
    view_ = new MeasurementView(context_, *picker_, QStringLiteral("FrameMessung1"), inner_);
    view_->SetReportPlace(reports::ReportPlace::CustomersWindow);
    MarkAsFrame(view_);
    TranslateWidgetTree(context_.language, view_, QStringLiteral("FrameMessung1"));
    inner_->addWidget(view_);
    splitter->addWidget(inner_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 800});
    layout->addWidget(splitter);

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { NodeSelected(current); });
    connect(addOwn, &QPushButton::clicked, this, &CustomerView::NewInstallation);
    connect(removeOwn, &QPushButton::clicked, this, &CustomerView::DeleteInstallations);
    connect(removeMeasurements, &QPushButton::clicked, this, &CustomerView::DeleteMeasurements);
    connect(ownGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The page being left is the installations list, which has no form to save, so aid_ may
        // change before ShowInner is called. ShowInner then finds the new aid_ when it moves the
        // tree to the matching node.
        if (const std::optional<db::Record> row = own_->RecordAt(index.row())) {
            BuildTree(kid_, row->Int(u"AID"));
            ShowInstallationRow(row->Int(u"AID"));
            ShowInner(kInstallationData);
        }
    });
    connect(measurementGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The page is switched only when the measurement could be shown; otherwise the list stays
        // in front.
        if (const std::optional<db::Record> row = measurements_->RecordAt(index.row())) {
            if (view_->ShowMeasurement(row->Int(u"MID")))
                ShowInner(kMeasurement);
        }
    });
    // A change made in the embedded view can alter rows shown in the grids, so all of them are
    // read again.
    connect(view_, &MeasurementView::MeasurementChanged, this, [this] { Reread(); });
    connect(ownGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CustomerView::OrderOwnInstallations);
    connect(measurementGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CustomerView::OrderMeasurements);
    return page;
}

QWidget* CustomerView::BuildCustomerInner() {
    auto* page = new QWidget(inner_);
    page->setObjectName(QStringLiteral("PageKundendaten"));
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Kunde"), page);
    group->setObjectName(QStringLiteral("GroupKunde"));
    auto* form = new QFormLayout(group);
    // The table definition gives the input lengths. Each name in kCustomerFields and each of the
    // three composer parts must be a field of `Kunden`, as the result of FindField is used without
    // a test.
    const db::TableDef& kunden = db::RequireTable(db::DatabaseKind::Main, u"Kunden");
    for (const FormField& f : kCustomerFields) {
        const QString field = QString::fromLatin1(f.field);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("EditK") + field);
        edit->setMaxLength(kunden.FindField(field)->width);
        customerEdits_[field] = edit;
        QLabel* label = Label(group, QStringLiteral("LabelK") + field, f.label);
        // Only the number and the name get a button beside the edit box: Auto fetches a number,
        // Name opens the group for composing a name.
        if (field == u"Kundennr" || field == u"Name1") {
            auto* line = new QHBoxLayout;
            line->addWidget(edit, 1);
            QPushButton* extra = field == u"Kundennr" ? Button(group, "BtAuto", "Auto")
                                                      : Button(group, "BtName", "Name");
            line->addWidget(extra);
            form->addRow(label, line);
            if (field == u"Kundennr")
                connect(extra, &QPushButton::clicked, this, &CustomerView::AutoNumber);
            else
                connect(extra, &QPushButton::clicked, this, [this] {
                    // Fills the composer from the stored row and not from the form, so the parts
                    // shown are those last saved. A customer that is no longer found gives empty
                    // boxes. Without a shown customer the composer stays closed.
                    db::Connection* database = context_.data.Main();
                    if (!database || kid_ <= 0)
                        return;
                    db::Table k(*database, u"Kunden");
                    const std::optional<db::Record> row =
                        k.Find(k.ByIndex(u"ID"), {db::Value(kid_)});
                    for (const auto& [name, e] : composerEdits_)
                        e->setText(row ? row->Text(name) : QString());
                    composer_->show();
                });
        } else {
            form->addRow(label, edit);
        }
        // The serial number has no edit box of its own, so its read-only label is slipped in after
        // the town.
        if (field == u"Ort") {
            kidLabel_ = new QLabel(group);
            kidLabel_->setObjectName(QStringLiteral("ValueKID"));
            form->addRow(Label(group, QStringLiteral("LabelKKID"), "Lfd.Nr."), kidLabel_);
        }
    }
    remarks_ = new QPlainTextEdit(group);
    remarks_->setObjectName(QStringLiteral("MemoBemerkungen"));
    remarks_->setMaximumHeight(80);
    form->addRow(Label(group, QStringLiteral("LabelKBemerkungen"), "Bemerkungen"), remarks_);
    layout->addWidget(group);

    // The composer starts hidden and is shown by the Name button. Both of its own buttons hide it
    // again.
    composer_ = new QGroupBox(QStringLiteral("Name zusammensetzen"), page);
    composer_->setObjectName(QStringLiteral("GroupNamen"));
    auto* composerForm = new QFormLayout(composer_);
    const std::pair<const char*, const char*> parts[] = {
        {"Anrede", "Anrede"}, {"Vorname", "Vorname"}, {"Nachname", "Nachname"}};
    for (const auto& [field, text] : parts) {
        auto* edit = new QLineEdit(composer_);
        edit->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(field));
        edit->setMaxLength(kunden.FindField(QString::fromLatin1(field))->width);
        composerEdits_[QString::fromLatin1(field)] = edit;
        composerForm->addRow(
            Label(composer_, QStringLiteral("Label") + QString::fromLatin1(field), text), edit);
    }
    auto* composerBar = new QHBoxLayout;
    QPushButton* take = Button(composer_, "BtUebernehmen", "Übernehmen");
    QPushButton* cancel = Button(composer_, "BtAbbruch", "Abbruch");
    composerBar->addWidget(take);
    composerBar->addWidget(cancel);
    composerForm->addRow(composerBar);
    composer_->hide();
    layout->addWidget(composer_);
    auto* saveBar = new QHBoxLayout;
    saveBar->addStretch();
    QPushButton* save = Button(page, "BtSpeichernKunde", "Speichern");
    saveBar->addWidget(save);
    layout->addLayout(saveBar);
    // The free height below the form, not between its rows.
    layout->addStretch(1);

    connect(save, &QPushButton::clicked, this, [this] { SaveShownEntry(); });
    connect(cancel, &QPushButton::clicked, composer_, &QWidget::hide);
    connect(take, &QPushButton::clicked, this, [this] {
        // The first save stores what was typed in the form before the name is composed for the
        // row. The second stores the form again with the composed name in Name1. Without the
        // first, the refill after the second save could not show fields that were never written.
        std::optional<views::ViewContext> view = ViewContext();
        if (view && kid_ > 0) {
            SaveShownEntry();
            customerEdits_[QStringLiteral("Name1")]->setText(views::ApplyComposedName(
                *view, kid_, composerEdits_[QStringLiteral("Anrede")]->text(),
                composerEdits_[QStringLiteral("Vorname")]->text(),
                composerEdits_[QStringLiteral("Nachname")]->text()));
            SaveShownEntry();
        }
        composer_->hide();
    });
    return page;
}

// Builds one of two pages over the same `Anlagen` row: master data, or address and measuring plan.
// Both put their boxes into installationEdits_, and FillInstallation fills both at once, so both
// pages have to be built before an installation is shown.
QWidget* CustomerView::BuildInstallationForm(bool address) {
    auto* page = new QWidget(inner_);
    page->setObjectName(address ? QStringLiteral("PageAdresse") : QStringLiteral("PageAnlage"));
    auto* outer = new QVBoxLayout(page);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* grid = new QGridLayout(content);
    const db::TableDef& anlagen = db::RequireTable(db::DatabaseKind::Main, u"Anlagen");
    // Makes a titled box with one line per field and returns it, so the caller can add further
    // rows. `fields` is a generic parameter because the tables are arrays of different lengths.
    const auto group = [&](const char* name, const char* title, const auto& fields, int row,
                           int column) {
        auto* box = new QGroupBox(QString::fromUtf8(title), content);
        box->setObjectName(QString::fromLatin1(name));
        auto* form = new QFormLayout(box);
        for (const FormField& f : fields) {
            const QString field = QString::fromLatin1(f.field);
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QStringLiteral("EditA") + field);
            // A field that is missing from the table definition or has no width gets no length
            // limit here, unlike on the customer page.
            const db::FieldDef* def = anlagen.FindField(field);
            if (def && def->width > 0)
                edit->setMaxLength(def->width);
            installationEdits_[field] = edit;
            form->addRow(Label(box, QStringLiteral("LabelA") + field, f.label), edit);
            // Inserting at row 0 puts the serial number above the installation number. As only
            // kKindFields holds Anlagennr, aidLabel_ is made once, on the master data page.
            if (field == u"Anlagennr") {
                aidLabel_ = new QLabel(box);
                aidLabel_->setObjectName(QStringLiteral("ValueAID"));
                form->insertRow(0, Label(box, QStringLiteral("LabelAAID"), "Lfd.Nr."), aidLabel_);
            }
        }
        grid->addWidget(box, row, column);
        return box;
    };
    if (!address) {
        group("GroupAnlage", "Anlage", kKindFields, 0, 0);
        group("GroupKessel", "Kessel", kBoilerFields, 0, 1);
        group("GroupBrenner", "Brenner", kBurnerFields, 1, 0);
        group("GroupGebaeude", "Gebäude", kBuildingFields, 1, 1);
    } else {
        QGroupBox* box = group("GroupAdresse", "Adresse", kAddressFields, 0, 0);
        installationRemark_ = new QPlainTextEdit(box);
        installationRemark_->setObjectName(QStringLiteral("MemoBemerkung"));
        installationRemark_->setMaximumHeight(80);
        // The cast holds because the group lambda gives each box a QFormLayout.
        static_cast<QFormLayout*>(box->layout())
            ->addRow(Label(box, QStringLiteral("LabelABemerkung"), "Bemerkung"),
                     installationRemark_);
        group("GroupMessplan", "Messplan", kPlanFields, 0, 1);
        // The TD6 edition has no master data page: its numbers show here.
        auto* numbers = new QGroupBox(QStringLiteral("Anlage"), content);
        numbers->setObjectName(QStringLiteral("GroupTD6"));
        auto* form = new QFormLayout(numbers);
        td6Aid_ = new QLabel(numbers);
        td6Aid_->setObjectName(QStringLiteral("ValueTD6AID"));
        td6Number_ = new QLabel(numbers);
        td6Number_->setObjectName(QStringLiteral("ValueTD6Anlagennr"));
        form->addRow(Label(numbers, QStringLiteral("LabelTD6AID"), "Lfd.Nr."), td6Aid_);
        form->addRow(Label(numbers, QStringLiteral("LabelTD6Anlagennr"), "Anlagennr"), td6Number_);
        // The labels are made in every edition and merely hidden, so FillInstallation can set them
        // without asking which edition is running.
        numbers->setVisible(context_.config.TD6Edition);
        grid->addWidget(numbers, 1, 1);
    }
    grid->setRowStretch(2, 1);  // the free height below the groups
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto* bar = new QHBoxLayout;
    // Only the address page can take over the customer's address.
    if (address) {
        QPushButton* copy = Button(page, "BtKundenadresse", "Kundenadresse übernehmen");
        bar->addWidget(copy);
        connect(copy, &QPushButton::clicked, this, &CustomerView::CopyCustomerAddress);
    }
    bar->addStretch();
    QPushButton* save =
        Button(page, address ? "BtSpeichernAdresse" : "BtSpeichernAnlage", "Speichern");
    bar->addWidget(save);
    outer->addLayout(bar);
    connect(save, &QPushButton::clicked, this, [this] { SaveShownEntry(); });
    return page;
}

QWidget* CustomerView::BuildInstallationsTable() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageAnlagentabelle"));
    auto* layout = new QVBoxLayout(page);
    auto* filter = new QGroupBox(QStringLiteral("Filter"), page);
    filter->setObjectName(QStringLiteral("GroupFilter"));
    auto* filterBar = new QHBoxLayout(filter);
    // Enter in any of the fields applies the whole filter, as the button does. The boxes are kept
    // by field name, which is how ApplyInstallationFilter reads them.
    for (const FormField& f : kFilterFields) {
        const QString field = QString::fromLatin1(f.field);
        filterBar->addWidget(Label(filter, QStringLiteral("LabelFilter") + field, f.label));
        auto* edit = new QLineEdit(filter);
        edit->setObjectName(QStringLiteral("EditFilter") + field);
        filterEdits_[field] = edit;
        filterBar->addWidget(edit, field == u"Tage" ? 0 : 1);
        connect(edit, &QLineEdit::returnPressed, this, [this] { ApplyInstallationFilter(true); });
    }
    filterEdits_[QStringLiteral("Tage")]->setMaximumWidth(60);
    QPushButton* on = Button(filter, "BtFilterAn", "Filter aktivieren");
    QPushButton* off = Button(filter, "BtFilterAnlagenAus", "Filter deaktivieren");
    filterBar->addWidget(on);
    filterBar->addWidget(off);
    layout->addWidget(filter);

    auto* bar = new QHBoxLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"BtAlleMarkieren", "Alle markieren"},
        {"BtMarkierungenAufheben", "Alle Markierungen aufheben"},
        {"BtZuordnen", "Zuordnen"},
        {"BtZuordnungAufheben", "Zuordnung aufheben"},
        {"BtOeffnen", "Öffnen"},
        {"BtZurKundentabelle", "Zur Kundentabelle schalten"},
        {"BtNeuAnlagen", "NEU"},
        {"BtLoeschenAnlagen", "Löschen"},
        {"BtDemo", "Demo anlegen"}};
    // A lookup by object name for the connections below, needed only while the page is built. A
    // name there must match the list above exactly, because the map would otherwise hand out a
    // null button.
    std::map<QString, QPushButton*> made;
    for (const auto& [name, text] : buttons) {
        QPushButton* b = Button(page, name, text);
        made[QString::fromLatin1(name)] = b;
        bar->addWidget(b);
    }
    bar->addStretch();
    layout->addLayout(bar);
    // The grid needs its model before the selection is connected further down: Qt makes a new
    // selection model whenever a view is given another model, and the connection would stay with
    // the old one.
    installationGrid_ =
        NewListGrid(page, QStringLiteral("GridAnlagen"), installations_.get(), true);
    layout->addWidget(installationGrid_, 1);
    auto* sendBar = new QHBoxLayout;
    send_ = Button(page, "BtSendToDevice", "Auswahl zum Gerät schicken");
    cloud_ = Button(page, "BtSendToCloud", "Auswahl in die Cloud schicken");
    sendBar->addWidget(send_);
    sendBar->addWidget(cloud_);
    sendBar->addStretch();
    layout->addLayout(sendBar);
    demo_ = made[QStringLiteral("BtDemo")];
    // CreateDemo tests the same condition again, so the action is also barred when it is reached
    // without the button.
    demo_->setVisible(context_.config.ProgramMode > 1);

    connect(on, &QPushButton::clicked, this, [this] { ApplyInstallationFilter(true); });
    connect(off, &QPushButton::clicked, this, [this] { ApplyInstallationFilter(false); });
    connect(made[QStringLiteral("BtAlleMarkieren")], &QPushButton::clicked, this,
            &CustomerView::MarkAllInstallations);
    connect(made[QStringLiteral("BtMarkierungenAufheben")], &QPushButton::clicked, this,
            &CustomerView::ClearInstallationMarks);
    connect(made[QStringLiteral("BtZuordnen")], &QPushButton::clicked, this,
            &CustomerView::AssignOwner);
    connect(made[QStringLiteral("BtZuordnungAufheben")], &QPushButton::clicked, this,
            &CustomerView::RemoveOwner);
    connect(made[QStringLiteral("BtOeffnen")], &QPushButton::clicked, this,
            &CustomerView::OpenInstallation);
    connect(made[QStringLiteral("BtZurKundentabelle")], &QPushButton::clicked, this,
            &CustomerView::ShowOwnerInCustomerTable);
    connect(made[QStringLiteral("BtNeuAnlagen")], &QPushButton::clicked, this,
            &CustomerView::NewUnownedInstallation);
    connect(made[QStringLiteral("BtLoeschenAnlagen")], &QPushButton::clicked, this,
            &CustomerView::DeleteTableInstallations);
    connect(demo_, &QPushButton::clicked, this, &CustomerView::CreateDemo);
    connect(send_, &QPushButton::clicked, this,
            [this] { context_.workspace.Open(WindowEntry::InstrumentDialog); });
    connect(cloud_, &QPushButton::clicked, this, &CustomerView::SendToCloud);
    connect(installationGrid_, &QTableView::doubleClicked, this, &CustomerView::OpenInstallation);
    connect(installationGrid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Selection changes made by code while filling_ is up must not touch the marks;
                // those callers update marked_ themselves.
                if (filling_)
                    return;
                // A selected row reports one index for each of its columns, and only column 0 is
                // counted so that a row is handled once. With rows of five columns, picking two
                // rows brings ten indexes but adds two marks. Taking the marks up as the clicks
                // arrive keeps the order in which the user chose them.
                for (const QModelIndex& index : deselected.indexes()) {
                    if (index.column() == 0)
                        marked_.Remove(installations_->AidAt(index.row()));
                }
                for (const QModelIndex& index : selected.indexes()) {
                    if (index.column() == 0)
                        marked_.Add(installations_->AidAt(index.row()));
                }
                UpdateSendButtons();
            });
    connect(installationGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CustomerView::OrderInstallations);
    return page;
}

// Bundles what the functions in views need for an action. It is made afresh for each one, since
// the main database may have been closed or changed in between, and it is empty when none is open.
std::optional<views::ViewContext> CustomerView::ViewContext() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return std::nullopt;
    return views::ViewContext{*database, context_.services, *picker_,
                              context_.config.PicturesFolder, context_.config.ProgramMode};
}

// Built from the configuration on every call, so changed numbering settings take effect with the
// next action.
records::NumberingRules CustomerView::Rules() const {
    return records::NumberingRules(NumberingOf(context_.config));
}

// An unknown field name gives null instead of adding an entry, which operator[] on the map would
// do. The same holds for the two lookups below.
QLineEdit* CustomerView::CustomerEdit(const QString& field) const {
    const auto it = customerEdits_.find(field);
    return it == customerEdits_.end() ? nullptr : it->second;
}

QLineEdit* CustomerView::InstallationEdit(const QString& field) const {
    const auto it = installationEdits_.find(field);
    return it == installationEdits_.end() ? nullptr : it->second;
}

QLineEdit* CustomerView::InstallationFilterEdit(const QString& field) const {
    const auto it = filterEdits_.find(field);
    return it == filterEdits_.end() ? nullptr : it->second;
}

// --- reading and positioning ---------------------------------------------------

void CustomerView::RefreshAll() {
    ApplyCustomerFilter();
    ApplyInstallationFilter(installationFilterOn_);
}

// Runs the present queries again without changing filter or order. Unlike ApplyInstallationFilter
// it keeps the marks, as far as their installations are still listed.
void CustomerView::Reread() {
    customers_->Refresh();
    installations_->Refresh();
    own_->Refresh();
    measurements_->Refresh();
    // The lambda is called on the spot and collects the ids of all listed rows. If 7 and 9 are
    // marked and 9 has been deleted, the list no longer holds 9 and only 7 may stay marked. The
    // send buttons follow, because the last mark may have gone.
    marked_.KeepOnly([this] {
        std::vector<std::int64_t> aids;
        for (int row = 0; row < installations_->rowCount(); ++row)
            aids.push_back(installations_->AidAt(row));
        return aids;
    }());
    UpdateSendButtons();
}

// Text in the search field counts only while the filter is on, so words typed but not yet applied
// don't narrow the list when another step runs the query again.
void CustomerView::ApplyCustomerFilter() {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    customers_->SetQuery(views::CustomerQuery(
        *database, customerFilterOn_ ? search_->text() : QString(), customerOrder_));
}

// Switching the filter off also clears the search field, whereas switching off the installations
// filter leaves its fields filled.
void CustomerView::FilterCustomers(bool on) {
    if (!on)
        search_->clear();
    customerFilterOn_ = on;
    ApplyCustomerFilter();
}

// The chosen order is stored in customerOrder_, so it lasts through later filter changes. The
// other three grids work in the same way with their own order and table.
void CustomerView::OrderCustomers(int column) {
    if (TakeColumnOrder(u"Kunden", views::CustomerColumns(), column, customerOrder_))
        ApplyCustomerFilter();
}

void CustomerView::OrderInstallations(int column) {
    // The owner columns are not fields of `Anlagen`: no index, no order.
    if (TakeColumnOrder(u"Anlagen", views::InstallationColumns(), column, installationOrder_))
        ApplyInstallationFilter(installationFilterOn_);
}

void CustomerView::OrderOwnInstallations(int column) {
    if (TakeColumnOrder(u"Anlagen", views::CustomerInstallationColumns(), column, ownOrder_))
        ListOwnInstallations();
}

void CustomerView::OrderMeasurements(int column) {
    if (TakeColumnOrder(u"messung", views::InstallationMeasurementColumns(), column,
                        measurementOrder_))
        ListMeasurements();
}

// Lists the installations of kid_, so kid_ has to be set before the call. With no main database
// the grid keeps its rows.
void CustomerView::ListOwnInstallations() {
    if (db::Connection* database = context_.data.Main())
        own_->SetQuery(views::CustomerInstallationsQuery(*database, kid_, ownOrder_),
                       {QStringLiteral("AID")});
}

// The counterpart for aid_: the caller sets it first, as ShowInstallationRow does.
void CustomerView::ListMeasurements() {
    if (db::Connection* database = context_.data.Main())
        measurements_->SetQuery(
            views::InstallationMeasurementsQuery(*database, aid_, measurementOrder_),
            {QStringLiteral("MID")});
}

// Moves the grid to a customer without touching the form or kid_.
void CustomerView::SelectCustomerRow(std::int64_t kid) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    db::Table kunden(*database, u"Kunden");
    const std::optional<db::Record> row = kunden.Find(kunden.ByIndex(u"ID"), {db::Value(kid)});
    // The model finds rows by row id and not by KID, hence the lookup in `Kunden` first. A
    // customer who is unknown or hidden by the filter gives -1, and the present row then stays
    // selected.
    const int index = row ? customers_->RowOf(row->RowId()) : -1;
    if (index >= 0) {
        customerGrid_->setCurrentIndex(customers_->index(index, 0));
        customerGrid_->scrollTo(customers_->index(index, 0));
    }
}

void CustomerView::ShowStartCustomer(const QString& customerNumber,
                                     const QString& installationNumber) {
    // Copies first: the caller may hand in the configuration's own start
    // values, which are cleared below.
    const QString customerNr = customerNumber;
    const QString installationNr = installationNumber;
    db::Connection* database = context_.data.Main();
    // The start values are used once, whether or not the customer exists.
    context_.config.StartCustomerNr.clear();
    context_.config.StartInstallationNr.clear();
    if (!database)
        return;
    // The numbers come as text, so the numbering rules are handed along to find the customer.
    // Without a match the view falls back to the customer table.
    const std::optional<views::CustomerPosition> position =
        views::FindCustomerPosition(*database, Rules(), customerNr, installationNr);
    if (!position) {
        ShowPage(0);
        return;
    }
    // An active filter could hide the customer and SelectCustomerRow would find no row.
    if (customerFilterOn_)
        FilterCustomers(false);
    SelectCustomerRow(position->kid);
    guard_.Reset();
    // The page is set directly, past ShowPage, so no form is saved on the way. ShowCustomer has to
    // run before BuildTree, which looks for the chosen installation in the list that ShowCustomer
    // fills. BuildTree comes last because selecting its node may open a further inner page.
    pages_->setCurrentIndex(1);
    ShowCustomer(position->kid);
    inner_->setCurrentIndex(kInstallations);
    BuildTree(position->kid, position->aid);
}

// Brings up an installation by its id alone. An unknown id leaves the view as it is.
void CustomerView::ShowInstallation(std::int64_t aid) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    const std::optional<views::CustomerPosition> position =
        views::PositionOfInstallation(*database, aid);
    if (!position)
        return;
    // Without an owner there is no customer to build a tree for, so the tree holds just this
    // installation and the master data page is opened directly.
    if (position->kid <= 0) {
        BuildUnownedTree({aid});
        ShowInstallationRow(aid);
        pages_->setCurrentIndex(1);
        inner_->setCurrentIndex(kInstallationData);
        return;
    }
    // With an owner, no inner page is set here: BuildTree selects the installation's node, and
    // NodeSelected opens the page that belongs to it.
    SelectCustomerRow(position->kid);
    pages_->setCurrentIndex(1);
    ShowCustomer(position->kid);
    BuildTree(position->kid, aid);
}

// Makes kid the current customer and loads form and installation list from the database. Anything
// typed but not saved is overwritten, so a caller leaving a form must save first. kid_ is set
// before ListOwnInstallations, which reads it.
void CustomerView::ShowCustomer(std::int64_t kid) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    kid_ = kid;
    db::Table kunden(*database, u"Kunden");
    FillCustomer(kunden.Find(kunden.ByIndex(u"ID"), {db::Value(kid)}));
    ListOwnInstallations();
}

// Does the same for an installation: both of its form pages are filled, and the measurement list
// follows aid_. The tree is not touched.
void CustomerView::ShowInstallationRow(std::int64_t aid) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    aid_ = aid;
    db::Table anlagen(*database, u"Anlagen");
    FillInstallation(anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(aid)}));
    ListMeasurements();
}

// Without a row the boxes are emptied and disabled, so nothing can be typed for a customer that
// doesn't exist. Filling also removes the marks of missing fields. A field that has no text in the
// row is shown empty rather than keeping the previous customer's value.
void CustomerView::FillCustomer(const std::optional<db::Record>& row) {
    const views::FieldTexts texts = row ? views::EditTexts(*row) : views::FieldTexts{};
    for (auto& [field, edit] : customerEdits_) {
        const auto it = texts.find(field);
        edit->setText(it == texts.end() ? QString() : it->second);
        edit->setStyleSheet(QString());
        edit->setEnabled(row.has_value());
    }
    const auto remark = texts.find(QStringLiteral("Bemerkungen"));
    remarks_->setPlainText(remark == texts.end() ? QString() : remark->second);
    kidLabel_->setText(row ? row->Text(u"KID") : QString());
}

void CustomerView::FillInstallation(const std::optional<db::Record>& row) {
    const views::FieldTexts texts = row ? views::EditTexts(*row) : views::FieldTexts{};
    // Runs over the boxes of both installation pages, so master data and address always show the
    // same row.
    for (auto& [field, edit] : installationEdits_) {
        const auto it = texts.find(field);
        edit->setText(it == texts.end() ? QString() : it->second);
        edit->setStyleSheet(QString());
        edit->setEnabled(row.has_value());
    }
    const auto remark = texts.find(QStringLiteral("Bemerkung"));
    installationRemark_->setPlainText(remark == texts.end() ? QString() : remark->second);
    aidLabel_->setText(row ? row->Text(u"AID") : QString());
    // The labels on the address page repeat the two numbers for the edition that has no master
    // data page.
    td6Aid_->setText(aidLabel_->text());
    td6Number_->setText(row ? row->Text(u"Anlagennr") : QString());
}

// --- the tree -----------------------------------------------------------------------

void CustomerView::BuildTree(std::int64_t kid, std::int64_t selectAid) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    // Selecting the node inside FillTree can already switch the page and load records, before the
    // grid is positioned below.
    FillTree(views::BuildCustomerTree(*database, context_.services.translator, kid, selectAid,
                                      {context_.config.TD6Edition}));
    // The customer's installations grid stands on the chosen one too.
    db::Table anlagen(*database, u"Anlagen");
    // The row is found only if the grid already lists this customer's installations, so callers
    // that pass an installation run ShowCustomer beforehand. With selectAid 0 the lookup is
    // skipped and the grid keeps its row.
    const std::optional<db::Record> chosen =
        selectAid > 0 ? anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(selectAid)})
                      : std::nullopt;
    if (const int row = chosen ? own_->RowOf(chosen->RowId()) : -1; row >= 0)
        ownGrid_->setCurrentIndex(own_->index(row, 0));
}

// Builds a tree from installations instead of a customer, for those without an owner. kid_ is not
// used or changed here.
void CustomerView::BuildUnownedTree(const std::vector<std::int64_t>& aids) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    FillTree(views::BuildInstallationsTree(*database, context_.services.translator, aids,
                                           {context_.config.TD6Edition}));
}

void CustomerView::FillTree(const views::CustomerTree& tree) {
    // Clearing and filling the tree changes its current item, and without the flag NodeSelected
    // would switch pages for nodes that are about to go.
    filling_ = true;
    tree_->clear();
    // A std::function rather than auto, because the lambda calls itself for the children. The item
    // returned belongs to its parent once added, or to the tree in the case of a root.
    const std::function<QTreeWidgetItem*(const views::TreeNode&)> make =
        [&make](const views::TreeNode& node) {
            auto* item = new QTreeWidgetItem({node.text});
            item->setData(0, kTagRole, static_cast<int>(node.tag));
            item->setData(0, kKidRole, static_cast<qlonglong>(node.kid));
            item->setData(0, kAidRole, static_cast<qlonglong>(node.aid));
            item->setData(0, kMidRole, static_cast<qlonglong>(node.mid));
            for (const views::TreeNode& child : node.children)
                item->addChild(make(child));
            return item;
        };
    // Expanding is a second pass since setExpanded has no effect on an item that isn't in a tree
    // yet. The children are matched by position, which works because `make` added them in the same
    // order.
    const std::function<void(QTreeWidgetItem*, const views::TreeNode&)> expand =
        [&expand](QTreeWidgetItem* item, const views::TreeNode& node) {
            item->setExpanded(node.expanded);
            for (int i = 0; i < item->childCount(); ++i)
                expand(item->child(i), node.children[static_cast<std::size_t>(i)]);
        };
    for (const views::TreeNode& root : tree.roots) {
        QTreeWidgetItem* item = make(root);
        tree_->addTopLevelItem(item);
        expand(item, root);
    }
    // Lowered before the selection below on purpose: that selection is meant to reach NodeSelected
    // and open the node's page.
    filling_ = false;
    if (tree.selected.empty() || tree_->topLevelItemCount() == 0)
        return;
    // The path is a list of positions, one per level: {0, 2, 1} means the first root, its third
    // child, and that one's second child. A position that doesn't exist gives null, which ends the
    // walk and selects nothing.
    QTreeWidgetItem* item = tree_->topLevelItem(tree.selected.front());
    for (std::size_t i = 1; item && i < tree.selected.size(); ++i)
        item = item->child(tree.selected[i]);
    if (item)
        tree_->setCurrentItem(item);
}

// Turns a selected node into a page and a record. A node whose id is zero does nothing, and
// neither does the null item that arrives when the tree is cleared.
void CustomerView::NodeSelected(QTreeWidgetItem* item) {
    if (filling_ || !item)
        return;
    const auto tag = static_cast<views::TreeTag>(item->data(0, kTagRole).toInt());
    const std::int64_t kid = item->data(0, kKidRole).toLongLong();
    const std::int64_t aid = item->data(0, kAidRole).toLongLong();
    const std::int64_t mid = item->data(0, kMidRole).toLongLong();
    switch (tag) {
        case views::TreeTag::Customer:
            // Throughout this switch the page change comes before the loading. ShowPage and
            // ShowInner save the open form under the present kid_ or aid_; loading first would
            // replace the typed text and the id before they were stored. If the change is refused,
            // nothing is loaded.
            if (kid > 0 && ShowPage(0))
                SelectCustomerRow(kid);
            break;
        case views::TreeTag::MasterData:
            if (kid > 0 && ShowInner(kCustomer))
                ShowCustomer(kid);
            break;
        case views::TreeTag::Installations:
            if (kid > 0 && ShowInner(kInstallations)) {
                ShowCustomer(kid);
                // Puts the grid on the first installation, so that there is a current row at once.
                if (own_->rowCount() > 0)
                    ownGrid_->setCurrentIndex(own_->index(0, 0));
            }
            break;
        case views::TreeTag::Installation:
        case views::TreeTag::InstallationData:
            if (aid > 0 && ShowInner(kInstallationData))
                ShowInstallationRow(aid);
            break;
        case views::TreeTag::Address:
            if (aid > 0 && ShowInner(kAddress))
                ShowInstallationRow(aid);
            break;
        case views::TreeTag::Measurements:
            if (aid > 0 && ShowInner(kMeasurements))
                ShowInstallationRow(aid);
            break;
        case views::TreeTag::Measurement:
            // The measurement is loaded first here, as a failed load must not switch the page.
            // That does no harm to an open form, because the measurement view has its own fields.
            if (aid > 0 && mid > 0 && view_->ShowMeasurement(mid))
                ShowInner(kMeasurement);
            break;
    }
}

// --- pages and completeness -------------------------------------------------------

views::EntryPage CustomerView::ShownEntry() const {
    if (pages_->currentIndex() != 1)
        return views::EntryPage::Other;
    switch (inner_->currentIndex()) {
        case kCustomer:
            return kid_ > 0 ? views::EntryPage::Customer : views::EntryPage::Other;
        case kInstallationData:
            return aid_ > 0 ? views::EntryPage::InstallationData : views::EntryPage::Other;
        case kAddress:
            return aid_ > 0 ? views::EntryPage::InstallationAddress : views::EntryPage::Other;
        default:
            return views::EntryPage::Other;
    }
}

// For both installation pages the result holds the boxes of both, and SaveShownEntry narrows it
// down. Other gives an empty set.
views::FieldTexts CustomerView::EntryTexts(views::EntryPage page) const {
    views::FieldTexts texts;
    if (page == views::EntryPage::Customer) {
        for (const auto& [field, edit] : customerEdits_)
            texts[field] = edit->text();
        texts[QStringLiteral("Bemerkungen")] = remarks_->toPlainText();
    } else if (page != views::EntryPage::Other) {
        for (const auto& [field, edit] : installationEdits_)
            texts[field] = edit->text();
        texts[QStringLiteral("Bemerkung")] = installationRemark_->toPlainText();
    }
    return texts;
}

// Sets the style of every box and not only of the missing ones, so fields completed since the last
// attempt lose their colour.
void CustomerView::MarkMissing(const QStringList& missing) {
    const std::map<QString, QLineEdit*>& edits =
        ShownEntry() == views::EntryPage::Customer ? customerEdits_ : installationEdits_;
    for (const auto& [field, edit] : edits)
        edit->setStyleSheet(missing.contains(field) ? kMissingStyle : QString());
}

// Stores the shown form and fills it again from what the save returned, so the boxes show the
// values as stored. Without a database or an open entry there is nothing to do and the result is
// true.
bool CustomerView::SaveShownEntry() {
    std::optional<views::ViewContext> view = ViewContext();
    const views::EntryPage page = ShownEntry();
    if (!view || page == views::EntryPage::Other)
        return true;
    const views::FieldTexts texts = EntryTexts(page);
    // Only the page's own fields: the address page must not write back the
    // master data page's fields it does not show, and the other way round.
    const auto pageFields = [&](std::initializer_list<const FormField*> groups,
                                std::initializer_list<std::size_t> sizes) {
        views::FieldTexts own;
        auto size = sizes.begin();
        for (const FormField* group : groups) {
            for (std::size_t i = 0; i < *size; ++i) {
                const QString field = QString::fromLatin1(group[i].field);
                own[field] = texts.at(field);
            }
            ++size;
        }
        return own;
    };
    if (page == views::EntryPage::Customer) {
        // The customer form lies on one page, so all of its texts are passed on without narrowing.
        FillCustomer(views::SaveCustomer(view->database, Rules(), kid_, texts));
    } else if (page == views::EntryPage::InstallationData) {
        FillInstallation(views::SaveInstallation(
            view->database, Rules(), aid_,
            pageFields({kKindFields, kBoilerFields, kBurnerFields, kBuildingFields},
                       {std::size(kKindFields), std::size(kBoilerFields), std::size(kBurnerFields),
                        std::size(kBuildingFields)})));
    } else {
        views::FieldTexts own = pageFields({kAddressFields, kPlanFields},
                                           {std::size(kAddressFields), std::size(kPlanFields)});
        // The remark is not in a field table, as it has a multi-line box, and is added by hand.
        // This makes 14 values: 9 for the address, 4 for the plan and the remark.
        own[QStringLiteral("Bemerkung")] = texts.at(QStringLiteral("Bemerkung"));
        FillInstallation(views::SaveInstallation(view->database, Rules(), aid_, own));
    }
    // The grids show some of the fields just saved. The measurements are left out because no form
    // here changes them.
    customers_->Refresh();
    installations_->Refresh();
    own_->Refresh();
    return true;
}

// Returns whether the page is in front afterwards. The page already shown counts as reached
// without a check or a save, so an incomplete entry doesn't bring up its message then.
bool CustomerView::ShowPage(int page) {
    if (page == pages_->currentIndex())
        return true;
    const views::EntryPage entry = ShownEntry();
    QStringList missing;
    // On refusal the page stays, the missing boxes are coloured and the message for this kind of
    // entry is shown. Nothing has been saved at that point.
    if (!guard_.MayLeave(entry, EntryTexts(entry), &missing)) {
        MarkMissing(missing);
        context_.services.prompter.ShowInfo(
            context_.services.Text(kWindow, views::IncompleteMessageKey(entry)));
        return false;
    }
    SaveShownEntry();
    pages_->setCurrentIndex(page);
    // An empty tree means that no customer has been opened yet, or that the shown one was deleted.
    // The page then starts with the current row of the customer table. A tree that is already
    // filled stays as it is, even if another row has been chosen since.
    if (page == 1 && tree_->topLevelItemCount() == 0 && customerGrid_->currentIndex().isValid()) {
        if (const std::optional<db::Record> row =
                customers_->RecordAt(customerGrid_->currentIndex().row())) {
            ShowCustomer(row->Int(u"KID"));
            inner_->setCurrentIndex(kCustomer);
            BuildTree(row->Int(u"KID"), 0);
        }
    }
    return true;
}

// Does for the inner pages what ShowPage does for the outer ones. The guard is asked only when the
// middle page is in front, because a form that is not visible is not being left.
bool CustomerView::ShowInner(Inner page) {
    if (pages_->currentIndex() == 1 && page == inner_->currentIndex())
        return true;
    if (pages_->currentIndex() == 1) {
        const views::EntryPage entry = ShownEntry();
        QStringList missing;
        if (!guard_.MayLeave(entry, EntryTexts(entry), &missing)) {
            MarkMissing(missing);
            context_.services.prompter.ShowInfo(
                context_.services.Text(kWindow, views::IncompleteMessageKey(entry)));
            return false;
        }
        SaveShownEntry();
    }
    pages_->setCurrentIndex(1);
    inner_->setCurrentIndex(page);
    // Runs after the switch, so the tree follows pages that were opened from a grid.
    SyncTree(page);
    return true;
}

void CustomerView::SyncTree(Inner page) {
    using views::TreeTag;
    // Maps a page to the node tags that stand for it. Master data accepts two tags, because the
    // installation's own node opens the same page as its data node.
    const auto fits = [page](TreeTag tag) {
        switch (page) {
            case kCustomer:
                return tag == TreeTag::MasterData;
            case kInstallations:
                return tag == TreeTag::Installations;
            case kInstallationData:
                return tag == TreeTag::Installation || tag == TreeTag::InstallationData;
            case kAddress:
                return tag == TreeTag::Address;
            case kMeasurements:
                return tag == TreeTag::Measurements;
            case kMeasurement:
                return tag == TreeTag::Measurement;
        }
        return false;
    };
    const auto tagOf = [](const QTreeWidgetItem* item) {
        return static_cast<TreeTag>(item->data(0, kTagRole).toInt());
    };
    // A click on the tree chose the page itself; only a switch made
    // elsewhere moves the tree's selection to the page's node.
    if (const QTreeWidgetItem* current = tree_->currentItem(); current && fits(tagOf(current)))
        return;
    // Decides which id identifies the node: customer and installation list go by kid_, a single
    // measurement by its MID, and the rest by aid_. With aid_ 12 on the address page, the address
    // nodes of other installations are passed over until the one with 12 is reached.
    const bool byInstallation = page != kCustomer && page != kInstallations;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (!fits(tagOf(item)))
            continue;
        const bool same = page == kMeasurement
                              ? item->data(0, kMidRole).toLongLong() == view_->Mid()
                          : byInstallation ? item->data(0, kAidRole).toLongLong() == aid_
                                           : item->data(0, kKidRole).toLongLong() == kid_;
        if (!same)
            continue;
        // The page is already open, so NodeSelected must not answer this selection and load the
        // record again. If no node matches, the selection stays where it was.
        filling_ = true;
        tree_->setCurrentItem(item);
        filling_ = false;
        return;
    }
}

// Goes through the workspace rather than closing the widget, so MayClose is asked first as with
// the tab's own close button.
void CustomerView::CloseView() {
    context_.workspace.CloseView(this);
}

// Asks about an entry with missing fields and saves a complete one. If the user agrees, the
// unfinished row is dropped; otherwise it stays stored. The view may close in either case, so the
// result is true throughout.
bool CustomerView::MayClose() {
    std::optional<views::ViewContext> view = ViewContext();
    const views::EntryPage entry = ShownEntry();
    if (view && entry != views::EntryPage::Other) {
        // Checks the fields directly instead of asking guard_, which is used for changes of page.
        if (!views::MissingFields(entry, EntryTexts(entry)).isEmpty()) {
            if (context_.services.prompter.AskYesNo(
                    context_.services.Text(kWindow, views::IncompleteDeleteKey(entry)))) {
                // Forgotten at once, so no later way out asks about it again.
                if (entry == views::EntryPage::Customer) {
                    views::DropIncompleteCustomer(view->database, kid_);
                    kid_ = 0;
                } else {
                    views::DropIncompleteInstallation(view->database, aid_);
                    aid_ = 0;
                }
            }
        } else {
            SaveShownEntry();
        }
    }
    return true;
}

// --- customers ----------------------------------------------------------------------

void CustomerView::NewCustomer() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view)
        return;
    if (customerFilterOn_)
        FilterCustomers(false);
    SaveShownEntry();
    const std::int64_t kid = views::AppendCustomer(view->database, Rules());
    ApplyCustomerFilter();
    SelectCustomerRow(kid);
    guard_.Reset();
    pages_->setCurrentIndex(1);
    inner_->setCurrentIndex(kCustomer);
    ShowCustomer(kid);
    BuildTree(kid, 0);
    // The cursor goes to the name once the form is filled and enabled.
    customerEdits_[QStringLiteral("Name1")]->setFocus();
}

void CustomerView::AutoNumber() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view || kid_ <= 0)
        return;
    // Saves what has been typed before the number is worked out for the stored row. If no number
    // results, the box keeps its content.
    SaveShownEntry();
    if (const std::optional<QString> number = views::AutoCustomerNumber(*view, Rules(), kid_))
        customerEdits_[QStringLiteral("Kundennr")]->setText(*number);
    customers_->Refresh();
}

void CustomerView::DeleteCustomers() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view)
        return;
    // The ids are read before deleting, as they are needed afterwards to see whether the shown
    // customer was among them.
    const std::vector<std::int64_t> kids = SelectedIds(customerGrid_, *customers_, u"KID");
    if (views::DeleteCustomers(*view, kids) == views::CascadeResult::Done) {
        customerGrid_->clearSelection();
        // With both ids at zero ShownEntry reports Other, so no later page change tries to save
        // the deleted customer. The emptied tree makes ShowPage load the current table row on the
        // next visit. A deletion of other customers leaves the open one in place.
        if (std::find(kids.begin(), kids.end(), kid_) != kids.end()) {
            kid_ = 0;
            aid_ = 0;
            tree_->clear();
        }
        Reread();
    }
}

// --- installations of the customer --------------------------------------------------

void CustomerView::NewInstallation() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view || kid_ <= 0)
        return;
    SaveShownEntry();
    const std::int64_t aid = views::AppendInstallation(view->database, Rules(), kid_);
    if (aid <= 0)
        return;
    guard_.Reset();
    // ShowCustomer reads the list again, so BuildTree can find the new row in it.
    ShowCustomer(kid_);
    ShowInstallationRow(aid);
    pages_->setCurrentIndex(1);
    inner_->setCurrentIndex(kInstallationData);
    BuildTree(kid_, aid);
    // Set a second time because the node BuildTree selects may have opened another page. SyncTree
    // then brings the tree in line with it.
    inner_->setCurrentIndex(kInstallationData);
    SyncTree(kInstallationData);
    installations_->Refresh();
}

void CustomerView::DeleteInstallations() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view)
        return;
    const std::vector<std::int64_t> aids = SelectedIds(ownGrid_, *own_, u"AID");
    // Any result other than Done leaves grid and tree as they are. Afterwards the tree is rebuilt
    // without a chosen installation, as the former one may be gone.
    if (views::DeleteInstallations(*view, aids) == views::CascadeResult::Done) {
        ownGrid_->clearSelection();
        Reread();
        BuildTree(kid_, 0);
    }
}

void CustomerView::CopyCustomerAddress() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view || aid_ <= 0)
        return;
    // The form is refilled from the database after copying, so unsaved input in the other fields
    // would be lost without this save.
    SaveShownEntry();
    if (views::CopyCustomerAddress(view->database, aid_))
        ShowInstallationRow(aid_);
}

void CustomerView::DeleteMeasurements() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view)
        return;
    if (views::DeleteMeasurements(*view, SelectedIds(measurementGrid_, *measurements_, u"MID"))) {
        measurementGrid_->clearSelection();
        measurements_->Refresh();
        // The tree lists measurements too and has to be rebuilt. Which kind is needed depends on
        // kid_, which is zero for an installation that was added without an owner.
        if (kid_ > 0)
            BuildTree(kid_, aid_);
        else
            BuildUnownedTree({aid_});
        // Rebuilding selects a node and may thereby leave the list, so the measurements page is
        // brought back.
        inner_->setCurrentIndex(kMeasurements);
    }
}

// --- the installations table ----------------------------------------------------------

void CustomerView::ApplyInstallationFilter(bool on) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return;
    // Remembered so that RefreshAll and a new column order keep the filter as it is.
    installationFilterOn_ = on;
    std::optional<views::InstallationFilter> filter;
    // With the filter off the query gets none at all, while the texts stay in the boxes for the
    // next time. All five are passed as typed.
    if (on) {
        filter = views::InstallationFilter{filterEdits_[QStringLiteral("Name")]->text(),
                                           filterEdits_[QStringLiteral("Strasse")]->text(),
                                           filterEdits_[QStringLiteral("AnlagenArt")]->text(),
                                           filterEdits_[QStringLiteral("Messart")]->text(),
                                           filterEdits_[QStringLiteral("Tage")]->text()};
    }
    // The new query replaces the rows and with them the selection. The flag keeps the handler from
    // changing marks meanwhile, and the marks are then cleared, so none remains for a row that is
    // no longer listed. The current date goes into the query along with the days filter.
    filling_ = true;
    installations_->SetQuery(views::InstallationQuery(
        *database, filter, context_.services.clock.Now().date(), installationOrder_));
    marked_.Clear();
    filling_ = false;
    UpdateSendButtons();
}

// Sending needs at least one mark, so each change of the marks has to be followed by this call or
// pass through the selection handler, which makes it.
void CustomerView::UpdateSendButtons() {
    const bool any = !marked_.IsEmpty();
    send_->setEnabled(any);
    cloud_->setEnabled(any);
}

// The instrument dialog reads the marks here. They are separate from the grid's selection and keep
// their own order.
std::vector<std::int64_t> CustomerView::MarkedInstallationIds() const {
    return marked_.Ids();
}

void CustomerView::MarkAllInstallations() {
    // The marks are added here in table order, and the selection is made with filling_ up so that
    // the handler doesn't add them again. The message gives the number of listed rows, which under
    // an active filter is less than the whole table.
    for (int row = 0; row < installations_->rowCount(); ++row)
        marked_.Add(installations_->AidAt(row));
    filling_ = true;
    installationGrid_->selectAll();
    filling_ = false;
    UpdateSendButtons();
    context_.services.prompter.ShowInfo(QString::number(installations_->rowCount()) + u' ' +
                                        context_.services.Text(kWindow, u"@Datensaetzemarkiert"));
}

void CustomerView::ClearInstallationMarks() {
    // Counted before clearing, as the message would otherwise report 0.
    const std::size_t count = marked_.Ids().size();
    marked_.Clear();
    filling_ = true;
    installationGrid_->clearSelection();
    filling_ = false;
    UpdateSendButtons();
    context_.services.prompter.ShowInfo(QString::number(count) + u' ' +
                                        context_.services.Text(kWindow, u"@Markierungenentfernt"));
}

// Works on all marked installations, whichever row is current. The lists are read again only when
// something was assigned, and marks of rows still listed survive. RemoveOwner follows the same
// course.
void CustomerView::AssignOwner() {
    std::optional<views::ViewContext> view = ViewContext();
    if (view && views::AssignOwner(*view, marked_.Ids()))
        Reread();
}

void CustomerView::RemoveOwner() {
    std::optional<views::ViewContext> view = ViewContext();
    if (view && views::RemoveOwner(*view, marked_.Ids()))
        Reread();
}

void CustomerView::OpenInstallation() {
    // With several marks it is not clear which one is meant, so nothing opens. With one or none,
    // the current row decides and not the mark.
    if (marked_.Ids().size() > 1)
        return;
    const std::int64_t aid = installations_->AidAt(installationGrid_->currentIndex().row());
    if (aid <= 0)
        return;
    guard_.Reset();
    ShowInstallation(aid);
}

void CustomerView::ShowOwnerInCustomerTable() {
    // Without a current row there is no record and the page stays. An installation whose owner
    // isn't found in the customer table still switches the page, but moves no row.
    const std::optional<db::Record> row =
        installations_->Rows().RecordAt(installationGrid_->currentIndex().row());
    if (!row)
        return;
    if (ShowPage(0))
        SelectCustomerRow(row->Int(u"KID"));
}

void CustomerView::NewUnownedInstallation() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view)
        return;
    // Unlike NewInstallation this needs no customer.
    const std::int64_t aid = views::AppendUnownedInstallation(view->database);
    installations_->Refresh();
    filling_ = true;
    installationGrid_->clearSelection();
    filling_ = false;
    // The new installation becomes the only mark. The old selection was cleared with the handler
    // silenced, so the marks are reset here by hand. An active filter can hide the new row; it is
    // then not selected in the grid, but still marked.
    marked_.Clear();
    marked_.Add(aid);
    const int row = installations_->RowOfAid(aid);
    if (row >= 0)
        installationGrid_->selectionModel()->select(
            installations_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    guard_.Reset();
    // Set to zero so that the customer shown before is not taken for the owner. DeleteMeasurements
    // also tells by this value which tree to rebuild.
    kid_ = 0;
    BuildUnownedTree(marked_.Ids());
    ShowInstallationRow(aid);
    pages_->setCurrentIndex(1);
    inner_->setCurrentIndex(kInstallationData);
    SyncTree(kInstallationData);
}

void CustomerView::DeleteTableInstallations() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view)
        return;
    std::vector<std::int64_t> aids = marked_.Ids();
    // With no marks the current row is deleted instead, so a single installation need not be
    // marked first. Without a current row either, the list passed on is empty.
    if (aids.empty()) {
        const std::int64_t current = installations_->AidAt(installationGrid_->currentIndex().row());
        if (current > 0)
            aids.push_back(current);
    }
    if (views::DeleteInstallations(*view, aids) == views::CascadeResult::Done) {
        // The marks are cleared first, since they name rows that no longer exist, and Reread then
        // updates the send buttons as well.
        marked_.Clear();
        installationGrid_->clearSelection();
        Reread();
    }
}

void CustomerView::CreateDemo() {
    std::optional<views::ViewContext> view = ViewContext();
    if (!view || context_.config.ProgramMode <= 1)
        return;
    views::CreateDemoData(view->database, Rules());
    // Queries both tables anew instead of just rereading them, which also drops the marks in the
    // installations table.
    RefreshAll();
}

void CustomerView::SendToCloud() {
    // The button is disabled without marks; the test covers calls made in another way.
    if (!marked_.IsEmpty())
        SendSelectionToCloud(context_, marked_.Ids());
}

}  // namespace quarin
