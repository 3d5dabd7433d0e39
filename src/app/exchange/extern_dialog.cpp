/*
 * Offers import and export of customer data as CSV, through a file or the clipboard, and editing
 * of the two cloud folders. The click handlers read the options from the controls at that moment
 * and leave the conversion to exchange::ExportCustomers and exchange::ImportCustomers; an import
 * also writes a log and shows it at the end. The cloud folders are not stored while being edited:
 * the constructor remembers the texts first shown, and done() stores those that differ when the
 * dialog closes.
 */
#include "app/exchange/extern_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "base/text_helpers.h"
#include "base/write_error.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "exchange/customer_csv.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

// The caption is read as UTF-8, so umlauts in the literals come out right; the object name is
// plain Latin-1. Label and Button below work the same way. The parent given here owns the control.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// ";" first; "," and tab; the empty entry means the default ";".
QComboBox* SeparatorList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Separator() goes by the position in this list, not by the text, so a change of order must be
    // made there too. The first entry is the one selected at the start.
    list->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("TAB"), QString()});
    return list;
}

// A free function and not a method, because the factory in RegisterExternDialog needs a text
// before any dialog exists.
QString Text(const WindowContext& context, QStringView key) {
    return context.services.Text(u"FormExtern", key);
}

}  // namespace

// The three groups are built from top to bottom, and the signals are connected at the end, when
// all controls exist. The option boxes start unchecked; just the cloud folders are filled from the
// configuration.
ExternDialog::ExternDialog(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("FormExtern"));
    setWindowTitle(QStringLiteral("Import Export Daten"));
    auto* layout = new QVBoxLayout(this);

    auto* importGroup = new QGroupBox(QStringLiteral("Importfunktionen"), this);
    importGroup->setObjectName(QStringLiteral("GroupImport"));
    auto* importGrid = new QGridLayout(importGroup);
    importGrid->addWidget(
        Label(importGroup, "LabelImport", "Import von Kundendaten aus einer CSV-Datei"), 0, 0, 1,
        3);
    importHeader_ = Check(importGroup, "CheckKopfzeileImport", "Kopfzeile verwenden");
    importClipboard_ = Check(importGroup, "CheckClipboardImport", "Clipboard");
    emptyFirst_ = Check(importGroup, "CheckLeeren", "Vor Import leeren");
    importGrid->addWidget(importHeader_, 1, 0);
    importGrid->addWidget(importClipboard_, 2, 0);
    importGrid->addWidget(emptyFirst_, 3, 0);
    importGrid->addWidget(Label(importGroup, "LabelTrennImport", "Trennzeichen"), 1, 1);
    importSeparator_ = SeparatorList(importGroup, "ComboTrennImport");
    importGrid->addWidget(importSeparator_, 1, 2);
    QPushButton* importButton = Button(importGroup, "BtImport", "Kundendaten importieren");
    // Spans the two columns beside "Vor Import leeren", below the separator list.
    importGrid->addWidget(importButton, 3, 1, 1, 2);
    layout->addWidget(importGroup);

    auto* exportGroup = new QGroupBox(QStringLiteral("Exportfunktionen"), this);
    exportGroup->setObjectName(QStringLiteral("GroupExport"));
    auto* exportGrid = new QGridLayout(exportGroup);
    exportGrid->addWidget(
        Label(exportGroup, "LabelExport", "Export der Kunden-Stammdaten in eine CSV-Datei"), 0, 0,
        1, 3);
    exportClipboard_ = Check(exportGroup, "CheckClipboardExport", "Clipboard");
    exportQuotes_ = Check(exportGroup, "CheckQuotes", "\" \" verwenden");
    exportHeader_ = Check(exportGroup, "CheckKopfzeileExport", "Kopfzeile einfügen");
    exportGrid->addWidget(exportClipboard_, 1, 0);
    exportGrid->addWidget(exportQuotes_, 2, 0);
    exportGrid->addWidget(exportHeader_, 3, 0);
    exportGrid->addWidget(Label(exportGroup, "LabelTrennExport", "Trennzeichen"), 1, 1);
    exportSeparator_ = SeparatorList(exportGroup, "ComboTrennExport");
    exportGrid->addWidget(exportSeparator_, 1, 2);
    QPushButton* exportButton = Button(exportGroup, "BtExport", "Kundendaten exportieren");
    exportGrid->addWidget(exportButton, 3, 1, 1, 2);
    layout->addWidget(exportGroup);

    auto* cloudGroup = new QGroupBox(QStringLiteral("Cloud-Ordner"), this);
    cloudGroup->setObjectName(QStringLiteral("GroupCloud"));
    auto* cloudGrid = new QGridLayout(cloudGroup);
    cloudExport_ = new QLineEdit(context_.config.CloudExportFolder, cloudGroup);
    cloudExport_->setObjectName(QStringLiteral("EditCloudExport"));
    cloudImport_ = new QLineEdit(context_.config.CloudImportFolder, cloudGroup);
    cloudImport_->setObjectName(QStringLiteral("EditCloudImport"));
    // Taken from the fields and not from the configuration, so that done() compares two texts that
    // went through the same control and a difference means an edit.
    shownExport_ = cloudExport_->text();
    shownImport_ = cloudImport_->text();
    QPushButton* chooseExport = Button(cloudGroup, "BtCloudExport", "...");
    QPushButton* chooseImport = Button(cloudGroup, "BtCloudImport", "...");
    cloudGrid->addWidget(Label(cloudGroup, "LabelCloudExport", "Export (Kundendaten)"), 0, 0);
    cloudGrid->addWidget(cloudExport_, 0, 1);
    cloudGrid->addWidget(chooseExport, 0, 2);
    cloudGrid->addWidget(Label(cloudGroup, "LabelCloudImport", "Import (Messdaten)"), 1, 0);
    cloudGrid->addWidget(cloudImport_, 1, 1);
    cloudGrid->addWidget(chooseImport, 1, 2);
    layout->addWidget(cloudGroup);

    auto* bottom = new QHBoxLayout;
    QPushButton* help = Button(this, "btHelp", "?");
    QPushButton* close = Button(this, "BtClose", "Schliessen");
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(importButton, &QPushButton::clicked, this, &ExternDialog::BtImportClick);
    connect(exportButton, &QPushButton::clicked, this, &ExternDialog::BtExportClick);
    // Both folder buttons share ChooseFolder and differ in the field they pass.
    connect(chooseExport, &QPushButton::clicked, this, [this] { ChooseFolder(cloudExport_); });
    connect(chooseImport, &QPushButton::clicked, this, [this] { ChooseFolder(cloudImport_); });
    connect(help, &QPushButton::clicked, this,
            [this] { context_.workspace.OpenHelpTopic(kHelpTopic); });
    // Closing by this button accepts and Escape rejects, but QDialog passes both through done(),
    // so changed cloud folders are stored either way. The dialog has no way to discard them.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(520);
}

// The first entry, the empty last one and a list without a selection (index -1) all give ";". The
// text "TAB" stands for the tab character itself.
QChar ExternDialog::Separator(const QComboBox* list) const {
    switch (list->currentIndex()) {
        case 1:
            return u',';
        case 2:
            return u'\t';
        default:
            return u';';
    }
}

// The dialog opens at the folder now in the field. An empty result means that the user cancelled,
// and the field keeps its text. The setting itself is written later, in done().
void ExternDialog::ChooseFolder(QLineEdit* field) {
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), field->text());
    if (!folder.isEmpty())
        field->setText(folder);
}

// The target is settled before any customer is read, so cancelling the file choice costs no
// database work. For the clipboard no file is asked for and file stays empty.
void ExternDialog::BtExportClick() {
    const Services& services = context_.services;
    db::Connection* database = context_.data.Main();
    if (database == nullptr)
        return;
    QString file;
    if (!exportClipboard_->isChecked()) {
        file = services.prompter.ChooseSaveFile(Text(context_, u"@CSVEXPORTIEREN"),
                                                QStringLiteral("CSV (*.csv)"),
                                                context_.config.DocumentsFolder);
        if (file.isEmpty())
            return;
        // A name typed without a suffix gets one: "kunden" becomes "kunden.CSV", while
        // "kunden.txt" stays as it is.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".CSV");
    }
    try {
        // The options are given by position: separator, quotes, header line. The whole text is
        // held in exported.writer first and goes to the clipboard or the file afterwards.
        exchange::CustomerExport exported = exchange::ExportCustomers(
            *database,
            {Separator(exportSeparator_), exportQuotes_->isChecked(), exportHeader_->isChecked()},
            services.progress, Text(context_, u"@DATENEXPORT"));
        // A cancelled export leaves both the clipboard and the chosen file untouched.
        if (exported.cancelled)
            return;
        if (exportClipboard_->isChecked()) {
            QGuiApplication::clipboard()->setText(exported.writer.Text());
        } else if (!exported.writer.SaveFile(file)) {
            // A write failure is reported by the return value of SaveFile, not by an exception, so
            // it needs its own message beside the catch below.
            services.prompter.ShowError(WriteErrorText(services, file));
        }
    } catch (const db::DbError& error) {
        services.prompter.ShowError(QString::fromUtf8(error.what()));
    }
}

// Runs in a fixed order: load the text into the reader, log what the reader reports, ask about
// emptying, import, then log the result. Failures of the import arrive in result.ok and
// result.error.
void ExternDialog::BtImportClick() {
    const Services& services = context_.services;
    db::Connection* database = context_.data.Main();
    if (database == nullptr)
        return;
    // Starts an empty log, so that the one shown at the end covers this run alone. This happens
    // before the file choice, so cancelling there leaves the log empty.
    services.log.ClearLog();
    // The separator is fixed when the reader is made, so it has to be read from the list before
    // any text is loaded.
    exchange::CsvReader reader(Separator(importSeparator_));
    if (importClipboard_->isChecked()) {
        services.log.LogLine(Text(context_, u"@IMPORTAUSCLIPBOARD"));
        reader.LoadText(QGuiApplication::clipboard()->text());
    } else {
        const QString file = services.prompter.ChooseOpenFile(Text(context_, u"@IMPORTDATEI"),
                                                              QStringLiteral("CSV (*.csv);;* (*)"),
                                                              context_.config.DataFolder);
        // Cancelled: nothing has been imported or deleted yet, and the log is not shown.
        if (file.isEmpty())
            return;
        services.log.LogLine(Text(context_, u"@IMPORTDATEI") + QStringLiteral(": ") + file);
        reader.LoadFile(file);
    }
    // The reader's messages come before the import's own lines, so the log follows the order of
    // the steps.
    for (const QString& message : reader.Messages())
        services.log.LogLine(message);
    // The question is asked just when the box is ticked. Answering no does not stop the import: it
    // goes on with emptyFirst false, so the existing customers are not cleared first.
    const bool emptyFirst = emptyFirst_->isChecked() &&
                            services.prompter.AskYesNo(Text(context_, u"@ALLEKUNDENLOESCHEN"));

    const exchange::CustomerImportResult result =
        exchange::ImportCustomers(*database, reader, {importHeader_->isChecked(), emptyFirst},
                                  services.progress, Text(context_, u"@DATENIMPORT"));
    // The counts of mapped and unmapped columns are logged just when the header line is in use.
    // Both lines take the same widths, 30 and 6, to keep labels and counts in columns.
    if (importHeader_->isChecked()) {
        services.log.LogLine(PadRight(Text(context_, u"@ZUGEORDNETEFELDER"), 30) +
                             BlankPad(result.mappedColumns, 6));
        services.log.LogLine(PadRight(Text(context_, u"@NICHTZUGEORDNETEFELDER"), 30) +
                             BlankPad(result.unmappedColumns, 6));
    }
    if (result.ok) {
        services.prompter.ShowInfo(Text(context_, u"@FERTIG"));
    } else {
        services.log.LogLine(result.error);
        services.prompter.ShowError(result.error);
    }
    // The summary is logged after a failure too, below the error text.
    for (const QString& line : exchange::ImportSummaryLines(services, result))
        services.log.LogLine(line);
    // Shown last, when all lines of this run are in the log.
    services.log.ShowLog();
}

void ExternDialog::done(int result) {
    // A cloud folder the user changed becomes the setting and this session's value.
    if (db::Connection* database = context_.data.Main()) {
        // An error in storing is shown but does not keep the dialog open, as QDialog::done is
        // called after the block in any case. Without a database the edits are dropped and the
        // dialog just closes.
        try {
            db::Settings settings(database);
            // An emptied field counts as a change too: the empty text is stored, and
            // SendSelectionToCloud then reports that no cloud folder is configured.
            if (cloudExport_->text() != shownExport_) {
                // The setting is written before the session value changes. If writing throws,
                // CloudExportFolder keeps its old value and the import folder below is not stored
                // either.
                settings.WriteSetting(QStringLiteral("CloudExport"), cloudExport_->text());
                // SendSelectionToCloud reads this value at each call, so the new folder counts at
                // once, without a restart.
                context_.config.CloudExportFolder = cloudExport_->text();
            }
            if (cloudImport_->text() != shownImport_) {
                settings.WriteSetting(QStringLiteral("CloudImport"), cloudImport_->text());
                context_.config.CloudImportFolder = cloudImport_->text();
            }
        } catch (const db::DbError& error) {
            context_.services.prompter.ShowError(QString::fromUtf8(error.what()));
        }
    }
    QDialog::done(result);
}

// The test for open views runs whenever the dialog is requested, not once at registration.
void RegisterExternDialog(WindowRegistry& registry) {
    registry.Register(
        {WindowEntry::ImportExport, QStringLiteral("FormExtern"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             // Open views hold rows the import could change under them.
             if (context.workspace.AnyViewOpen()) {
                 context.services.prompter.ShowError(Text(context, u"@BITTESCHLIESSEN"));
                 // Null stands for "no window"; the user has already been told why.
                 return nullptr;
             }
             return std::make_unique<ExternDialog>(context);
         }});
}

}  // namespace quarin
