/*
 * Shows one measurement on three stacked pages: its data, a heating check form and its report.
 * ShowMeasurement loads the record into details_ and mid_, fills the controls from it and lets
 * ShowReportPage choose the page; the other methods work on that state. Saving and assigning pass
 * through functions in views, after which Save and the two assign methods emit MeasurementChanged
 * for whoever lists the measurement. The widget is disabled until a first load succeeds, and
 * methods that write do nothing while mid_ is 0. filling_ separates the code's own filling of the
 * value table from edits by the user.
 */
#include "app/views/measurement_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "app/reports/diagram_window.h"
#include "app/reports/output_window.h"
#include "app/reports/page_view.h"
#include "app/reports/report_service.h"
#include "app/shell/window_context.h"
#include "base/date_time_text.h"
#include "db/connection.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "views/heating_check_form.h"
#include "views/measurement_assignment.h"
#include "views/pick_list.h"
#include "views/view_context.h"

namespace quarin {
namespace {

// The name under which this view's messages are looked up; MeasurementList translates the view's
// widgets under the same one.
constexpr QStringView kTexts = u"FrameMessung1";

// The lines the box shows, wrapped lines counted, as the user sees them.
int VisibleLines(const QPlainTextEdit* box) {
    int lines = 0;
    // A block is one paragraph and counts as many lines as its layout wraps it into. One short
    // paragraph and one wrapped over two lines give 1 + 2 = 3. A block without layout lines yet
    // counts as 1.
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() != nullptr ? std::max(1, block.layout()->lineCount()) : 1;
    return lines;
}

// The `Aufgabe` box takes at most three lines that fit its width: Return on
// the third line is dropped, and typing that would wrap into a fourth is
// taken back; every other key (backspace among them) works.
class TaskLineLimit final : public QObject {
public:
    explicit TaskLineLimit(QPlainTextEdit* box) : QObject(box), box_(box) {
        // The focus check confines this to changes made while the user is in the box, so a longer
        // stored text loaded into the unfocused box stays whole. undo() emits textChanged itself;
        // undoing_ keeps that from starting another undo.
        connect(box, &QPlainTextEdit::textChanged, this, [this] {
            if (!undoing_ && box_->hasFocus() && VisibleLines(box_) > views::kMaxTaskLines) {
                undoing_ = true;
                box_->undo();
                undoing_ = false;
            }
        });
    }

protected:
    // Returning true swallows the key. The test is >= because Return would add a line: at two
    // lines it passes and makes the third, at three it is dropped. The check after typing uses >
    // since the text has changed by then.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool newLine = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        return newLine && VisibleLines(box_) >= views::kMaxTaskLines;
    }

private:
    QPlainTextEdit* box_;
    bool undoing_ = false;
};

// One box of editable fields on the data page. name becomes the object name, title the heading,
// and each field is both a column of the measurement record and the key of its edit in copies_.
struct CopyGroup {
    const char* name;
    const char* title;
    std::vector<std::pair<const char*, const char*>> fields;  // field, label
};

// BuildDataPage compares the names GroupPruefer and GroupAnlage to place the assign buttons. If
// one is renamed here alone, its button is not created, though the connections and ShowMeasurement
// use it. A field added here is loaded and saved without further code, because both run over
// copies_.
const std::vector<CopyGroup>& CopyGroups() {
    static const std::vector<CopyGroup> groups = {
        {"GroupPruefer",
         "Prüfer",
         {{"PrNr", "Nummer"},
          {"PrName", "Name"},
          {"PrStrasse", "Strasse"},
          {"PrPlz", "Plz"},
          {"PrOrt", "Ort"},
          {"PrTel", "Tel."}}},
        {"GroupKunde",
         "Kunde",
         {{"KndNr", "Kundennr."},
          {"KName", "Name"},
          {"KStrasse", "Strasse"},
          {"KPLZ", "Plz"},
          {"KOrt", "Ort"},
          {"KTel", "Tel."}}},
        {"GroupAnlage",
         "Anlage",
         {{"ANr", "Anlagennr."},
          {"AName", "Name"},
          {"AStrasse", "Strasse"},
          {"APLZ", "Plz"},
          {"AOrt", "Ort"},
          {"Aufstellort", "Aufstellort"},
          {"AArt", "Anlagenart"}}},
        {"GroupKessel",
         "Kessel",
         {{"KsHersteller", "Kesselhersteller"},
          {"KsTypJahr", "Kesseltyp/Jahr"},
          {"KsLeistung", "Leistung"},
          {"BrHersteller", "Brennerhersteller"},
          {"BrTypJahr", "Brennertyp/Jahr"},
          {"BrBauart", "Brennerbauart"},
          {"Brennstoff", "Brennstoff"}}},
    };
    return groups;
}

// A framed label for a value that can be selected and copied with the mouse but not edited. The
// parent owns it.
QLabel* ValueLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(80);
    return label;
}

}  // namespace

// Builds the pages before the first ShowReportPage, because that call already uses the stack, the
// two page buttons and the page members.
MeasurementView::MeasurementView(WindowContext& context, views::Picker& picker, const QString& name,
                                 QWidget* parent)
    : QWidget(parent), context_(context), picker_(picker) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    dataButton_ = new QPushButton(QStringLiteral("Messdaten"), this);
    dataButton_->setObjectName(QStringLiteral("BtMessdaten"));
    reportButton_ = new QPushButton(QStringLiteral("Protokollansicht"), this);
    reportButton_->setObjectName(QStringLiteral("BtProtokoll"));
    auto* save = new QPushButton(QStringLiteral("Speichern"), this);
    save->setObjectName(QStringLiteral("BtSpeichern"));
    auto* clipboard = new QPushButton(QStringLiteral("Messung zum Clipboard"), this);
    clipboard->setObjectName(QStringLiteral("BtClipboard"));
    auto* clearClipboard = new QPushButton(QStringLiteral("Clipboard leeren"), this);
    clearClipboard->setObjectName(QStringLiteral("BtClipboardLeeren"));
    diagram_ = new QPushButton(QStringLiteral("Diagramm"), this);
    diagram_->setObjectName(QStringLiteral("BtDiagramm"));
    top->addWidget(dataButton_);
    top->addWidget(reportButton_);
    top->addSpacing(20);
    top->addWidget(save);
    top->addWidget(clipboard);
    top->addWidget(clearClipboard);
    top->addWidget(diagram_);
    top->addStretch();
    layout->addLayout(top);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PagesMessung"));
    // The builders create the pages and fill the members that the loading and saving methods use;
    // adding a page to the stack also hands its ownership there.
    dataPage_ = BuildDataPage();
    heatingPage_ = BuildHeatingCheckPage();
    reportPage_ = BuildReportPage();
    pages_->addWidget(dataPage_);
    pages_->addWidget(heatingPage_);
    pages_->addWidget(reportPage_);
    layout->addWidget(pages_, 1);

    connect(dataButton_, &QPushButton::clicked, this, [this] { ShowReportPage(false); });
    connect(reportButton_, &QPushButton::clicked, this, [this] { ShowReportPage(true); });
    connect(save, &QPushButton::clicked, this, &MeasurementView::Save);
    connect(clipboard, &QPushButton::clicked, this, &MeasurementView::CopyToClipboard);
    connect(clearClipboard, &QPushButton::clicked, this,
            [] { QApplication::clipboard()->clear(); });
    // Reads details_ at the click, so the diagram belongs to the measurement shown at that moment.
    // The empty case is checked because nothing may have been loaded yet.
    connect(diagram_, &QPushButton::clicked, this, [this] {
        if (details_ && details_->diagram)
            ShowDiagram(context_.services, details_->row.Text(u"tStrings"),
                        details_->diagramThreeColumns, this);
    });
    // Nothing is loaded at this point, so ShowDataPage falls back to the plain data page. The view
    // stays disabled until ShowMeasurement succeeds.
    ShowReportPage(false);
    setEnabled(false);
}

MeasurementView::~MeasurementView() = default;

QLineEdit* MeasurementView::AddCopyEdit(QFormLayout* form, const QString& field,
                                        const QString& label) {
    // The form must already be installed on its box, since that widget becomes the parent of both
    // edit and caption.
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QStringLiteral("Edit") + field);
    // Limits typing to the width of the column in the table definition. A field the definition
    // does not know gets an edit without this limit.
    if (const db::FieldDef* def =
            db::RequireTable(db::DatabaseKind::Main, u"messung").FindField(field))
        edit->setMaxLength(def->width);
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setObjectName(QStringLiteral("Label") + field);
    form->addRow(caption, edit);
    // Registering the edit is what ties it to the rest: ShowMeasurement fills it and sets it
    // read-only, and Save collects it, through this map.
    copies_[field] = edit;
    return edit;
}

// Lays out the task, values and pictures at the left, and the instrument and the editable groups
// at the right. It fills header_, copies_ and pictures_, through which ShowMeasurement later
// reaches the widgets.
QWidget* MeasurementView::BuildDataPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageMessung"));
    auto* layout = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    auto* head = new QGroupBox(QStringLiteral("Messung"), page);
    head->setObjectName(QStringLiteral("GroupMessung"));
    auto* headForm = new QFormLayout(head);
    for (const auto& [field, label] :
         std::vector<std::pair<const char*, const char*>>{{"Bezeichnung", "Bezeichnung"},
                                                          {"Zeit", "Zeit"},
                                                          {"Messart", "Messart"},
                                                          {"Version", "Version"}}) {
        const QString f = QString::fromLatin1(field);
        // header_ is keyed by column name, and ShowMeasurement puts the column of that name into
        // the label.
        header_[f] = ValueLabel(head, QStringLiteral("Value") + f);
        auto* caption = new QLabel(QString::fromUtf8(label), head);
        caption->setObjectName(QStringLiteral("Label") + f);
        headForm->addRow(caption, header_[f]);
    }
    task_ = new QPlainTextEdit(head);
    task_->setObjectName(QStringLiteral("MemoAufgabe"));
    task_->setFixedHeight(60);
    task_->installEventFilter(new TaskLineLimit(task_));  // owned by the box
    comment_ = new QPlainTextEdit(head);
    comment_->setObjectName(QStringLiteral("MemoKommentar"));
    comment_->setFixedHeight(60);
    auto* taskLabel = new QLabel(QStringLiteral("Aufgabe"), head);
    taskLabel->setObjectName(QStringLiteral("LabelAufgabe"));
    auto* commentLabel = new QLabel(QStringLiteral("Kommentar"), head);
    commentLabel->setObjectName(QStringLiteral("LabelKommentar"));
    headForm->addRow(taskLabel, task_);
    headForm->addRow(commentLabel, comment_);
    left->addWidget(head);

    dataTabs_ = new QTabWidget(page);
    dataTabs_->setObjectName(QStringLiteral("TabsWerte"));
    // Column 2 holds the value. The handler below and ShowMeasurement use the same number, so a
    // change in the columns touches all three places.
    values_ = new QTableWidget(0, 4, dataTabs_);
    values_->setObjectName(QStringLiteral("PageWerte"));
    values_->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Bezeichnung"),
                                        QStringLiteral("Wert"), QStringLiteral("Einheit")});
    values_->verticalHeader()->hide();
    values_->verticalHeader()->setDefaultSectionSize(20);
    values_->horizontalHeader()->setStretchLastSection(true);
    values_->setColumnWidth(0, 40);
    values_->setColumnWidth(1, 220);
    values_->setColumnWidth(2, 90);
    // Only the development mode changes stored values.
    values_->setEditTriggers(context_.config.ProgramMode == 3
                                 ? QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    // An edit in the value column is stored at once, without Save. itemChanged also fires when
    // code sets items, so filling_ must be set while the table is filled, or loading would write
    // the values back.
    connect(values_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        db::Connection* database = context_.data.Main();
        if (filling_ || !database || !details_ || item->column() != 2)
            return;
        // valueRowIds is read by table row, so the table has to keep the order of the loaded
        // values; sorting it would send a text to another value's row. The bound skips rows
        // without an id.
        const auto row = static_cast<std::size_t>(item->row());
        if (row < details_->valueRowIds.size())
            views::SaveValueText(*database, details_->valueRowIds[row], item->text());
    });
    dataTabs_->addTab(values_, QStringLiteral("Messwerte"));
    auto* picturePage = new QWidget(dataTabs_);
    picturePage->setObjectName(QStringLiteral("PageBilder"));
    auto* pictureGrid = new QGridLayout(picturePage);
    // Two by two: pictures 0 and 1 go into the upper row, 2 and 3 into the lower one. Index 2
    // gives row 2 / 2 = 1 and column 2 % 2 = 0.
    for (int i = 0; i < 4; ++i) {
        pictures_[i] = new QLabel(picturePage);
        pictures_[i]->setObjectName(QStringLiteral("Bild%1").arg(i + 1));
        pictures_[i]->setMinimumSize(160, 120);
        pictures_[i]->setAlignment(Qt::AlignCenter);
        pictures_[i]->setFrameShape(QFrame::StyledPanel);
        pictureGrid->addWidget(pictures_[i], i / 2, i % 2);
    }
    dataTabs_->addTab(picturePage, QStringLiteral("Bilder"));
    left->addWidget(dataTabs_, 1);
    layout->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* instrument = new QGroupBox(QStringLiteral("Gerät"), page);
    instrument->setObjectName(QStringLiteral("GroupGeraet"));
    auto* instrumentForm = new QFormLayout(instrument);
    // These labels join the same header_ map, so one loop in ShowMeasurement fills both boxes. The
    // caption is the column name itself.
    for (const char* field : {"Typname", "SerNr", "Messnr"}) {
        const QString f = QString::fromLatin1(field);
        header_[f] = ValueLabel(instrument, QStringLiteral("Value") + f);
        auto* caption = new QLabel(f, instrument);
        caption->setObjectName(QStringLiteral("Label") + f);
        instrumentForm->addRow(caption, header_[f]);
    }
    right->addWidget(instrument);
    for (const CopyGroup& group : CopyGroups()) {
        auto* box = new QGroupBox(QString::fromUtf8(group.title), page);
        box->setObjectName(QString::fromLatin1(group.name));
        auto* form = new QFormLayout(box);
        form->setVerticalSpacing(2);
        for (const auto& [field, label] : group.fields)
            AddCopyEdit(form, QString::fromLatin1(field), QString::fromUtf8(label));
        // The two assign buttons sit below the fields they concern, and are recognised by the
        // group's object name.
        if (QByteArray(group.name) == "GroupPruefer") {
            assignInspector_ = new QPushButton(QStringLiteral("Prüfer zuordnen"), box);
            assignInspector_->setObjectName(QStringLiteral("BtPrueferZuordnen"));
            form->addRow(assignInspector_);
        } else if (QByteArray(group.name) == "GroupAnlage") {
            assignInstallation_ = new QPushButton(QStringLiteral("Anlage zuordnen"), box);
            assignInstallation_->setObjectName(QStringLiteral("BtAnlageZuordnen"));
            form->addRow(assignInstallation_);
        }
        right->addWidget(box);
    }
    right->addStretch();
    layout->addLayout(right, 2);
    // Has to follow the loop, which creates both buttons.
    connect(assignInstallation_, &QPushButton::clicked, this, &MeasurementView::AssignInstallation);
    connect(assignInspector_, &QPushButton::clicked, this, &MeasurementView::AssignInspector);
    return page;
}

// Builds the form whose controls ShowHeatingCheck fills and SaveHeatingCheck reads back. Which
// questions it has comes from HeatingCheckChoices, not from code here.
QWidget* MeasurementView::BuildHeatingCheckPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageHeizungscheck"));
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    // The box holds its value to 0 to 100 and rounds to one decimal. A loaded 12.34 becomes 12.3,
    // and that is also what saving reads back.
    const auto percent = [page](const QString& name) {
        auto* box = new QDoubleSpinBox(page);
        box->setObjectName(name);
        box->setRange(0, 100);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" %"));
        return box;
    };
    resqa_ = percent(QStringLiteral("EditResqa"));
    resof_ = percent(QStringLiteral("EditResof"));
    resvl_ = percent(QStringLiteral("EditResvl"));
    const auto row = [&](const QString& name, const QString& text, QWidget* field) {
        auto* label = new QLabel(text, page);
        label->setObjectName(name);
        form->addRow(label, field);
    };
    row(QStringLiteral("LabelResqa"), QStringLiteral("Abgasverlust qA"), resqa_);
    row(QStringLiteral("LabelResof"), QStringLiteral("Oberflächenverlust"), resof_);
    row(QStringLiteral("LabelResvl"), QStringLiteral("Ventilationsverlust"), resvl_);
    for (const views::HeatingCheckChoice& choice : views::HeatingCheckChoices()) {
        auto* combo = new QComboBox(page);
        const QString field = choice.field.toString();
        combo->setObjectName(QStringLiteral("Combo") + field);
        // The two entries before the answers fix the distance between position and stored value:
        // the first answer has position 2 and value 1. ShowHeatingCheck and SaveHeatingCheck both
        // count on this shift of one.
        combo->addItem(QString());
        combo->addItem(QStringLiteral("-"));
        combo->addItems(choice.answers);
        // Keyed by field name, so that loading and saving find the box of a choice again.
        choices_[field] = combo;
        row(QStringLiteral("Label") + field, field, combo);
    }
    zregelung_ = new QCheckBox(QStringLiteral("Zu hoch"), page);
    zregelung_->setObjectName(QStringLiteral("CheckZregelung"));
    zheizventil_ = new QCheckBox(QStringLiteral("Ungünstig"), page);
    zheizventil_->setObjectName(QStringLiteral("CheckZheizventil"));
    form->addRow(zregelung_);
    form->addRow(zheizventil_);
    layout->addLayout(form);
    points_ = new QLabel(page);
    points_->setObjectName(QStringLiteral("ValuePunkte"));
    layout->addWidget(points_);
    auto* save = new QPushButton(QStringLiteral("Speichern"), page);
    save->setObjectName(QStringLiteral("BtHcheckSpeichern"));
    layout->addWidget(save, 0, Qt::AlignLeft);
    layout->addStretch();
    // This button stores the form alone; the one in the top bar stores task, comment and the
    // copied fields.
    connect(save, &QPushButton::clicked, this, &MeasurementView::SaveHeatingCheck);
    return page;
}

QWidget* MeasurementView::BuildReportPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageProtokoll"));
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    // The order matters: the connections below address the buttons by position, 0 and 1 for
    // turning, 2 and 3 for the output window.
    const std::pair<const char*, const char*> buttons[] = {
        {"BtSeiteZurueck", "Seite zurück"},
        {"BtSeiteVor", "Seite vor"},
        {"BtDrucken", "Diese Seite drucken"},
        {"BtVorschau", "Erweiterte Druckervorschau"}};
    for (const auto& [name, text] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(text), page);
        button->setObjectName(QString::fromLatin1(name));
        // Disabled until ShowReport has a report on the page.
        button->setEnabled(false);
        bar->addWidget(button);
        reportButtons_.push_back(button);
    }
    connect(reportButtons_[0], &QPushButton::clicked, this, [this] { TurnReportPage(-1); });
    connect(reportButtons_[1], &QPushButton::clicked, this, [this] { TurnReportPage(1); });
    // Printing, the preview, PDF and mail are the output window's.
    for (QPushButton* button : {reportButtons_[2], reportButtons_[3]}) {
        connect(button, &QPushButton::clicked, this, [this] {
            // window() is asked at the click and not while building, when the view may not yet sit
            // in its final window. Without a report service there, the click does nothing.
            if (reports::ReportService* service = reports::ReportService::Find(window()))
                service->OpenInOutputWindow(mid_, reportPlace_);
        });
    }
    bar->addStretch();
    layout->addLayout(bar);
    reportLabel_ = new QLabel(page);
    reportLabel_->setObjectName(QStringLiteral("InfoProtokoll"));
    reportLabel_->setAlignment(Qt::AlignCenter);
    reportLabel_->setWordWrap(true);
    layout->addWidget(reportLabel_, 1);
    // Label and page view share the space below the bar. ShowReport shows one and hides the other;
    // the label comes first.
    reportView_ = new reports::PageView(page);
    reportView_->setObjectName(QStringLiteral("ImageProtokoll"));
    reportView_->hide();
    layout->addWidget(reportView_, 1);
    return page;
}

// The report of the shown measurement, laid out through its template (the
// heating checks through their forms); where none can be made the page
// says so.
void MeasurementView::ShowReport() {
    // Without a service or a measurement outcome stays empty, and the page falls back to the text.
    reports::ReportService* service = reports::ReportService::Find(window());
    std::optional<reports::ReportOutcome> outcome;
    if (service != nullptr && mid_ != 0)
        outcome = service->ShowReport(mid_, reportView_, reportPlace_);
    // Two cases count as not shown: no outcome, and an outcome without a template. In the second
    // the service's own status text is preferred if it has one.
    const bool shown = outcome && outcome->templateFound;
    reportView_->setVisible(shown);
    reportLabel_->setVisible(!shown);
    if (!shown) {
        reportLabel_->setText(outcome && !outcome->statusText.isEmpty()
                                  ? outcome->statusText
                                  : context_.services.Text(kTexts, u"@KEINPROTOKOLL"));
    }
    // The four buttons work on a report that is there, so they follow its state together.
    for (QPushButton* button : reportButtons_)
        button->setEnabled(shown);
}

void MeasurementView::TurnReportPage(int step) {
    // The pages belong to the output window's document; this view merely shows one of them, so
    // without that window there is nothing to turn.
    reports::OutputWindow* output = reports::FindOutputWindow();
    if (output == nullptr || output->PageCount() == 0)
        return;
    // Stops at both ends. On the last of 3 pages, index 2, a step of 1 gives 3 and is cut back to
    // 2. The check for no pages must come first, since the upper bound would be -1, below the
    // lower one.
    const int page = std::clamp(reportView_->PageIndex() + step, 0, output->PageCount() - 1);
    reportView_->ShowPage(&output->Document(), page);
}

// Gives null for a field that has no edit, so a caller has to check the result.
QLineEdit* MeasurementView::CopyEdit(const QString& field) const {
    const auto it = copies_.find(field);
    return it == copies_.end() ? nullptr : it->second;
}

bool MeasurementView::ShowMeasurement(std::int64_t mid) {
    db::Connection* database = context_.data.Main();
    if (!database)
        return false;
    // Loaded into a local first: if it fails, details_ and mid_ keep the measurement shown before,
    // and the user can go on with that.
    std::optional<views::MeasurementDetails> details =
        views::LoadMeasurementDetails(*database, mid, context_.config.PicturesFolder);
    if (!details) {
        context_.services.prompter.ShowError(QStringLiteral("MID-Error"));
        return false;
    }
    // Both are set before the controls are filled, because the steps below and the page shown at
    // the end read them.
    mid_ = mid;
    details_ = std::move(details);
    setEnabled(true);
    const db::Record& row = details_->row;
    // Zeit is the one column that is formatted, as a date and time; the others are shown as their
    // plain text.
    for (const auto& [field, label] : header_) {
        label->setText(field == u"Zeit" ? DisplayDateTime(row.Get(field).ToDateTime())
                                        : row.Text(field));
    }
    // The stored form of several lines is split and joined with line breaks for the box. Save goes
    // the other way and splits at the line breaks.
    task_->setPlainText(views::SplitStoredLines(row.Text(u"Aufgabe")).join(u'\n'));
    comment_->setPlainText(views::SplitStoredLines(row.Text(u"Kommentar")).join(u'\n'));
    // Putting items into the table emits itemChanged. With filling_ set, the handler from
    // BuildDataPage ignores it instead of storing the values again.
    filling_ = true;
    values_->setRowCount(static_cast<int>(details_->values.size()));
    // Table row and position in details_->values are the same, which the edit handler needs to
    // find the row's id. The table owns its items and deletes those that are replaced.
    for (std::size_t i = 0; i < details_->values.size(); ++i) {
        const records::ValueRow& v = details_->values[i];
        const int r = static_cast<int>(i);
        values_->setItem(r, 0, new QTableWidgetItem(QString::number(v.Nr)));
        values_->setItem(r, 1, new QTableWidgetItem(v.Bezeichnung));
        values_->setItem(r, 2, new QTableWidgetItem(v.Wert));
        values_->setItem(r, 3, new QTableWidgetItem(v.Einheit.value_or(QString())));
        // Number, name and unit lose the editable flag, so that in the development mode the value
        // remains the one cell to edit.
        for (int c : {0, 1, 3})
            values_->item(r, c)->setFlags(values_->item(r, c)->flags() & ~Qt::ItemIsEditable);
    }
    filling_ = false;
    // Clearing first removes the previous measurement's picture if this one has fewer than four.
    // Those beyond the fourth are not shown.
    for (int i = 0; i < 4; ++i) {
        pictures_[i]->clear();
        if (i < details_->pictures.size()) {
            const QPixmap picture(details_->pictures[i]);
            // Scaled to the label's size at this moment, without distortion; a later change of the
            // window's size does not scale it again.
            pictures_[i]->setPixmap(picture.scaled(pictures_[i]->size(), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
        }
    }
    // The loaded details decide for these edits together whether they can be changed, and for both
    // assign buttons below.
    for (const auto& [field, edit] : copies_) {
        edit->setText(row.Text(field));
        edit->setReadOnly(details_->masterDataReadOnly);
    }
    assignInstallation_->setEnabled(details_->assignButtons);
    assignInspector_->setEnabled(details_->assignButtons);
    diagram_->setEnabled(details_->diagram);
    // Stays on the kind of page the user chose last. It must come at the end, since it loads the
    // heating check or the report for the new mid_.
    ShowReportPage(reportShown_);
    return true;
}

void MeasurementView::ShowDataPage() {
    // The loaded details say which of the two data pages fits. The heating check is read from the
    // database whenever it is shown, so entries not yet saved there are replaced on the way back
    // from the report.
    if (details_ && details_->dataPage == views::DataPage::HeatingCheck) {
        ShowHeatingCheck();
        pages_->setCurrentWidget(heatingPage_);
    } else {
        pages_->setCurrentWidget(dataPage_);
    }
}

// Keeps the choice in reportShown_, so that the next measurement opens on the same side.
void MeasurementView::ShowReportPage(bool report) {
    reportShown_ = report;
    for (QPushButton* button : {dataButton_, reportButton_}) {
        // True for the button of the page now shown. With report false, the data button gives
        // false == false, so it turns bold and is disabled, and the report button gives true ==
        // false and can be clicked.
        const bool chosen = (button == reportButton_) == report;
        QFont font = button->font();
        font.setBold(chosen);
        button->setFont(font);
        button->setEnabled(!chosen);
    }
    if (!report) {
        ShowDataPage();
        return;
    }
    // The report is made on the way to its page, not while the data page is shown, so browsing
    // measurements on the data side lays out no reports.
    pages_->setCurrentWidget(reportPage_);
    ShowReport();
}

void MeasurementView::ShowHeatingCheck() {
    db::Connection* database = context_.data.Main();
    const std::optional<records::HeatingCheckScore> score =
        database ? views::LoadHeatingCheck(*database, mid_) : std::nullopt;
    // Without a stored score the form is filled from a default one and disabled, its save button
    // included.
    heatingPage_->setEnabled(score.has_value());
    const records::HeatingCheckScore s = score.value_or(records::HeatingCheckScore{});
    resqa_->setValue(s.resqa);
    resof_->setValue(s.resof);
    resvl_->setValue(s.resvl);
    for (const views::HeatingCheckChoice& choice : views::HeatingCheckChoices()) {
        // Entry 0 is empty, entry 1 "-" is value 0, then 1, 2, ...
        choices_[choice.field.toString()]->setCurrentIndex(s.*choice.member + 1);
    }
    zregelung_->setChecked(s.zregelung);
    zheizventil_->setChecked(s.zheizventil);
    // Three partial sums and their total as they were loaded. They do not follow changes in the
    // form until it is saved and read again.
    points_->setText(QStringLiteral("%1 / %2 / %3 = %4")
                         .arg(s.psumme1)
                         .arg(s.psumme2)
                         .arg(s.psumme3)
                         .arg(s.psumme));
}

void MeasurementView::SaveHeatingCheck() {
    db::Connection* database = context_.data.Main();
    if (!database || mid_ == 0)
        return;
    // Starts from the stored score, so that parts of it without a control on this page keep their
    // values when it is written back.
    records::HeatingCheckScore score =
        views::LoadHeatingCheck(*database, mid_).value_or(records::HeatingCheckScore{});
    score.resqa = resqa_->value();
    score.resof = resof_->value();
    score.resvl = resvl_->value();
    // The reverse of the shift in ShowHeatingCheck: position 4 is stored as 3. The empty entry
    // gives 0 - 1 = -1, which is raised to 0, the same value as "-", so after saving an empty
    // choice comes back as "-".
    for (const views::HeatingCheckChoice& choice : views::HeatingCheckChoices())
        score.*choice.member = std::max(0, choices_[choice.field.toString()]->currentIndex() - 1);
    score.zregelung = zregelung_->isChecked();
    score.zheizventil = zheizventil_->isChecked();
    views::SaveHeatingCheck(*database, mid_, score);
    // Reads the score back, so the form and its points line show what is now stored.
    ShowHeatingCheck();
}

// Writes task, comment and the copied fields together. Values and the heating check have their own
// ways into the database.
void MeasurementView::Save() {
    db::Connection* database = context_.data.Main();
    if (!database || mid_ == 0)
        return;
    views::MeasurementEdits edits;
    edits.aufgabe = task_->toPlainText().split(u'\n');
    edits.kommentar = comment_->toPlainText().split(u'\n');
    // A line break at the end would otherwise add an empty line. "A", break, "B", break splits
    // into A, B and an empty part, and the last is dropped. An empty box splits into one empty
    // part and so becomes an empty list. One such part is removed, not several.
    if (!edits.aufgabe.isEmpty() && edits.aufgabe.back().isEmpty())
        edits.aufgabe.removeLast();
    if (!edits.kommentar.isEmpty() && edits.kommentar.back().isEmpty())
        edits.kommentar.removeLast();
    // Takes the edits as they stand, changed or not, including those set to read-only.
    for (const auto& [field, edit] : copies_)
        edits.copies[field] = edit->text();
    views::SaveMeasurementEdits(*database, mid_, edits);
    // Emitted after the write, so that a list that rereads on this signal finds the new data.
    emit MeasurementChanged(mid_);
}

// Uses the same function as the list's command, with this one id and the mark that the call comes
// from the view.
void MeasurementView::AssignInstallation() {
    db::Connection* database = context_.data.Main();
    if (!database || mid_ == 0)
        return;
    views::ViewContext view{*database, context_.services, picker_, context_.config.PicturesFolder,
                            context_.config.ProgramMode};
    if (views::AssignInstallation(view, {mid_}, views::AssignFrom::View)) {
        // The reload comes before the signal, so the view already has the new data when the list
        // reacts. It fills the controls from the database, which replaces entries not yet saved.
        ShowMeasurement(mid_);
        emit MeasurementChanged(mid_);
    }
}

// Takes a single id, where assigning an installation takes a list of them. After success it
// reloads and then signals, as above.
void MeasurementView::AssignInspector() {
    db::Connection* database = context_.data.Main();
    if (!database || mid_ == 0)
        return;
    views::ViewContext view{*database, context_.services, picker_, context_.config.PicturesFolder,
                            context_.config.ProgramMode};
    if (views::AssignInspector(view, mid_)) {
        // The inspector's fields and the read-only state may have changed with the assignment, so
        // the record is loaded again as a whole.
        ShowMeasurement(mid_);
        emit MeasurementChanged(mid_);
    }
}

// Adds to the text already on the clipboard, so several measurements can be gathered one after the
// other. It takes the data from details_, as loaded, and not what has been typed into the controls
// since.
void MeasurementView::CopyToClipboard() {
    if (!details_)
        return;
    QClipboard* clipboard = QApplication::clipboard();
    const std::optional<QString> text =
        views::AppendToClipboardText(clipboard->text(), views::ClipboardOf(*details_));
    // No text means there is nothing new to put there: the user gets a message and the clipboard
    // keeps its content.
    if (!text) {
        context_.services.prompter.ShowInfo(context_.services.Text(kTexts, u"@CLIPBOARDENTHAELT"));
        return;
    }
    clipboard->setText(*text);
}

}  // namespace quarin
