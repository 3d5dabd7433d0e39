/*
 * Builds the "Optionen" dialog over a private copy of the output settings and hands back an edited
 * copy; nothing is stored here. The constructor creates the widgets tab by tab, then fills them
 * through Load and sets the extra hints, an order that matters because Load and TranslateHints use
 * the widget pointers the tab builders assign. OK passes through BtOKClick, which closes the
 * dialog only once the temp folder check raises no message. The caller runs the dialog and reads
 * Result after it was accepted.
 */
#include "app/reports/output_options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/services.h"
#include "base/text_helpers.h"

namespace quarin::reports {
namespace {

// Applies in both directions: an offset may lie between -50 and +50 mm, and the spin box pulls a
// loaded value outside that range to the nearer end.
constexpr double kOffsetLimitMm = 50;

// Captions are decoded as UTF-8 because they can hold umlauts, while object names are plain ASCII,
// for which Latin-1 is enough.
QLabel* Label(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The tab widget takes ownership of the page, and tabs appear in the order of these calls.
QWidget* Page(QTabWidget& tabs, const char* name, const char* caption) {
    auto* page = new QWidget(&tabs);
    page->setObjectName(QString::fromLatin1(name));
    tabs.addTab(page, QString::fromUtf8(caption));
    return page;
}

// The four decimals belong together with the 0.00005 threshold in Result, which is half a unit of
// the last shown digit. Change one and the other has to follow.
QDoubleSpinBox* OffsetField(QWidget* parent, const char* name) {
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDecimals(4);
    field->setRange(-kOffsetLimitMm, kOffsetLimitMm);
    field->setSingleStep(0.1);
    return field;
}

}  // namespace

// `loaded_` is a copy, so editing never touches the caller's settings, but `services_` is only a
// reference and must outlive the dialog.
OutputOptionsWindow::OutputOptionsWindow(const Services& services, const OutputSettings& options,
                                         QWidget* parent)
    : QDialog(parent), services_(services), loaded_(options) {
    setObjectName(QString::fromLatin1(kWindowName));
    setWindowTitle(QStringLiteral("Optionen"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(tabs);
    BuildGeneralTab(*tabs);
    BuildMailTab(*tabs);
    BuildExportTab(*tabs);
    BuildRemoteTab(*tabs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("BtAbbruch"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // OK is not wired to accept directly, since the folder check must be able to keep the dialog
    // open. Cancel needs no check and rejects at once.
    connect(ok, &QPushButton::clicked, this, &OutputOptionsWindow::BtOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Needs all four tabs built, because every field it writes to is a null pointer until then.
    Load(options);
    TranslateHints();
    setMinimumWidth(560);
}

void OutputOptionsWindow::BuildGeneralTab(QTabWidget& tabs) {
    QWidget* page = Page(tabs, "TabAllgemein", "Allgemeine Einstellungen");
    auto* form = new QFormLayout(page);
    userName_ = new QLineEdit(page);
    userName_->setObjectName(QStringLiteral("EditName"));
    form->addRow(Label(page, "LabelName", "Name"), userName_);

    auto* tempRow = new QHBoxLayout;
    tempPath_ = new QLineEdit(page);
    tempPath_->setObjectName(QStringLiteral("EditTempPfad"));
    auto* choose = new QToolButton(page);
    choose->setObjectName(QStringLiteral("BtTempPfad"));
    choose->setText(QStringLiteral("..."));
    choose->setToolTip(QStringLiteral("Ordner wählen"));
    connect(choose, &QToolButton::clicked, this, &OutputOptionsWindow::ChooseTempFolder);
    tempRow->addWidget(tempPath_, 1);
    tempRow->addWidget(choose);
    form->addRow(Label(page, "LabelTempPfad", "Temp.Pfad"), tempRow);
    QLabel* note = Label(page, "LabelTempHinweis",
                         "Temp.pfad muss nur unter besonderen Bedingungen eingestellt werden.");
    // Without wrapping, this long sentence would dictate the minimum width of the dialog.
    note->setWordWrap(true);
    form->addRow(note);

    printerDialog_ = new QCheckBox(QStringLiteral("Drucker Dialog"), page);
    printerDialog_->setObjectName(QStringLiteral("CheckDruckerDialog"));
    form->addRow(printerDialog_);

    auto* offsets = new QGroupBox(QStringLiteral("Drucker Nullpunkt Offset"), page);
    offsets->setObjectName(QStringLiteral("GroupOffset"));
    auto* grid = new QFormLayout(offsets);
    offsetTop_ = OffsetField(offsets, "EditOffsetOben");
    offsetLeft_ = OffsetField(offsets, "EditOffsetLinks");
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(offsetTop_);
    topRow->addWidget(Label(offsets, "LabelMmOben", "mm"));
    auto* leftRow = new QHBoxLayout;
    leftRow->addWidget(offsetLeft_);
    leftRow->addWidget(Label(offsets, "LabelMmLinks", "mm"));
    grid->addRow(Label(offsets, "LabelOben", "Oben"), topRow);
    grid->addRow(Label(offsets, "LabelLinks", "Links"), leftRow);
    form->addRow(offsets);
}

void OutputOptionsWindow::BuildMailTab(QTabWidget& tabs) {
    QWidget* page = Page(tabs, "TabEmail", "Email");
    auto* form = new QFormLayout(page);
    sender_ = new QLineEdit(page);
    sender_->setObjectName(QStringLiteral("EditAbsender"));
    form->addRow(Label(page, "LabelAbsender", "Absender"), sender_);
    greeting_ = new QPlainTextEdit(page);
    greeting_->setObjectName(QStringLiteral("MemoGruss"));
    form->addRow(Label(page, "LabelTextvorlage", "Textvorlage"), greeting_);
}

void OutputOptionsWindow::BuildExportTab(QTabWidget& tabs) {
    QWidget* page = Page(tabs, "TabExport", "Export");
    auto* column = new QVBoxLayout(page);

    auto* pdf = new QGroupBox(QStringLiteral("PDF-Ausgabe"), page);
    pdf->setObjectName(QStringLiteral("GroupPdf"));
    auto* pdfForm = new QFormLayout(pdf);
    resolution_ = new QComboBox(pdf);
    resolution_->setObjectName(QStringLiteral("ComboDpi"));
    // The text of an entry, not its index, carries the resolution: Load searches for the number as
    // text and Result parses it back. The choices can therefore be reordered without changing what
    // stored settings mean.
    for (int dpi : kPdfResolutionChoices)
        resolution_->addItem(QString::number(dpi));
    pdfForm->addRow(Label(pdf, "LabelPdfDpi", "PDF DPI"), resolution_);
    column->addWidget(pdf);

    auto* multi = new QGroupBox(QStringLiteral("Multiformat Export"), page);
    multi->setObjectName(QStringLiteral("GroupExport"));
    auto* multiForm = new QFormLayout(multi);
    format_ = new QComboBox(multi);
    format_->setObjectName(QStringLiteral("ComboFormat"));
    // The position in this list is the stored export type, from 0 for Excel to 4 for Clipboard.
    // Inserting or reordering entries would change the meaning of settings already saved.
    format_->addItems({QStringLiteral("Excel"), QStringLiteral("CSV Semikolon"),
                       QStringLiteral("Text Tab getrennt"), QStringLiteral("HTML"),
                       QStringLiteral("Clipboard")});
    target_ = new QComboBox(multi);
    target_->setObjectName(QStringLiteral("ComboZiel"));
    // Here too the index is what gets stored: 0 hands the export to an application, 1 asks for a
    // file. The output window compares against 1 directly.
    target_->addItems({QStringLiteral("Anwendung"), QStringLiteral("Datei")});
    multiForm->addRow(Label(multi, "LabelFormat", "Format"), format_);
    multiForm->addRow(Label(multi, "LabelZiel", "Ziel"), target_);
    column->addWidget(multi);
    column->addStretch(1);
}

void OutputOptionsWindow::BuildRemoteTab(QTabWidget& tabs) {
    QWidget* page = Page(tabs, "TabFernsteuerung", "Fernsteuerung");
    auto* column = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Ausdruck von PDF-Dateien"), page);
    group->setObjectName(QStringLiteral("GroupAcrobat"));
    auto* form = new QFormLayout(group);
    pdfProgram_ = new QLineEdit(group);
    pdfProgram_->setObjectName(QStringLiteral("EditProgrammdatei"));
    pdfParameters_ = new QComboBox(group);
    pdfParameters_->setObjectName(QStringLiteral("ComboParameter"));
    // Editable, so parameters other than the single suggestion can be typed and a stored text that
    // is not in the list can still be shown.
    pdfParameters_->setEditable(true);
    pdfParameters_->addItem(QStringLiteral("/p /h"));
    form->addRow(Label(group, "LabelProgrammdatei", "Programmdatei"), pdfProgram_);
    form->addRow(Label(group, "LabelParameter", "Parameter"), pdfParameters_);
    column->addWidget(group);
    column->addStretch(1);
}

QString OutputOptionsWindow::Hint(const char* key, const char* german) const {
    return TextOr(services_.translator, kWindowName, key, german);
}

// Runs once from the constructor and again after the caller has translated the widget tree.
// Repeating it is fine, as it just overwrites the tool tips.
void OutputOptionsWindow::TranslateHints() {
    // Check boxes, spin boxes and lists get no hint from the window walk.
    printerDialog_->setToolTip(Hint("CheckDruckerDialog_H", "Vor dem Drucken Druckerdialog"));
    const QString offsetHint = Hint("GroupOffset_H", "Typischer Offset des Druckers");
    offsetTop_->setToolTip(offsetHint);
    offsetLeft_->setToolTip(offsetHint);
    resolution_->setToolTip(Hint("ComboDpi_H", "Auflösung der PDF-Ausgabe in DPI"));
}

void OutputOptionsWindow::Load(const OutputSettings& options) {
    userName_->setText(options.userName);
    tempPath_->setText(options.tempPath);
    printerDialog_->setChecked(options.printerDialog);
    offsetTop_->setValue(options.offsetTop);
    offsetLeft_->setValue(options.offsetLeft);
    sender_->setText(options.sender);
    greeting_->setPlainText(options.greeting);
    // findText gives -1 for a resolution that is not among the choices. It is then appended, so
    // with four entries the new one gets index 4 and is selected.
    int dpiIndex = resolution_->findText(QString::number(options.resolution));
    if (dpiIndex < 0) {
        // A value set elsewhere stays choosable rather than turning into 0.
        resolution_->addItem(QString::number(options.resolution));
        dpiIndex = resolution_->count() - 1;
    }
    resolution_->setCurrentIndex(dpiIndex);
    // An index outside the list would leave the box without a selection, and Result would then
    // return -1. With five formats, a stored -1 becomes 0 and a stored 9 becomes 4.
    format_->setCurrentIndex(std::clamp(options.exportType, 0, format_->count() - 1));
    target_->setCurrentIndex(std::clamp(options.exportTarget, 0, target_->count() - 1));
    pdfProgram_->setText(options.pdfProgram);
    pdfParameters_->setCurrentText(options.pdfProgramParameters);
}

// Starts from the loaded settings rather than from defaults, so values without a field in this
// dialog pass through unchanged.
OutputSettings OutputOptionsWindow::Result() const {
    OutputSettings options = loaded_;
    options.userName = userName_->text();
    options.tempPath = tempPath_->text();
    options.printerDialog = printerDialog_->isChecked();
    // The fields show at most four decimals; unchanged values keep theirs.
    if (qAbs(offsetTop_->value() - loaded_.offsetTop) >= 0.00005)
        options.offsetTop = offsetTop_->value();
    // A stored 1.23456 is shown as 1.2346; the difference of 0.00004 stays below the threshold, so
    // the finer stored value is kept. One step up to 1.3346 exceeds it and is taken over.
    if (qAbs(offsetLeft_->value() - loaded_.offsetLeft) >= 0.00005)
        options.offsetLeft = offsetLeft_->value();
    options.sender = sender_->text();
    options.greeting = greeting_->toPlainText();
    options.resolution = static_cast<int>(ParseIntLenient(resolution_->currentText()));
    options.exportType = format_->currentIndex();
    options.exportTarget = target_->currentIndex();
    options.pdfProgram = pdfProgram_->text();
    options.pdfProgramParameters = pdfParameters_->currentText();
    return options;
}

void OutputOptionsWindow::BtOKClick() {
    // Checks the text now in the field, not the loaded setting. An empty message means the folder
    // can be used.
    const QString message = CheckConfiguredTempFolder(tempPath_->text(), services_.translator);
    if (!message.isEmpty()) {
        services_.prompter.ShowError(message);
        // Returning without accept or reject leaves the dialog open with all entries intact.
        return;
    }
    accept();
}

void OutputOptionsWindow::ChooseTempFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), tempPath_->text());
    // An empty result means the folder choice was cancelled, and the typed path must then survive.
    if (!folder.isEmpty())
        tempPath_->setText(folder);
}

}  // namespace quarin::reports
