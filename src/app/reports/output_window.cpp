/*
 * Drives the print preview: it owns the document, shows one page at a time in its own or an
 * attached view, and sends the pages to the printer, files, the mail program or other
 * applications. Page changes run through GoToPage, which clamps the index, and then ShowPage,
 * which draws and refreshes the controls. Exports follow one pattern: ask for a path or take the
 * temp folder, write under a busy cursor, report a failure through the prompter. Files placed in
 * the temp folder for other programs are recorded and removed at the next start. Calls to the
 * outside go through optional callbacks, tested before use.
 */
#include "app/reports/output_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "app/reports/document_printing.h"
#include "app/reports/output_options_window.h"
#include "app/reports/output_texts.h"
#include "app/reports/page_view.h"
#include "base/services.h"
#include "reports/mail_attachments.h"
#include "reports/mail_handover.h"
#include "reports/page_file.h"
#include "reports/page_output.h"
#include "reports/picture_export.h"
#include "reports/table_export_writers.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin::reports {
namespace {

// Group and key are used for both writing and reading the geometry, so the constructor finds what
// SavePlacement stored.
const QString kPlacementGroup = QStringLiteral("Output");
const QString kPlacementKey = QStringLiteral("Geometry");
constexpr int kInfoLabelWidth = 16;

// The busy cursor for the length of an export.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope covers early exits, and the blocks using it end before a message is shown.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single set.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Pads to 15 characters and adds a blank, so values start in column 17: "Seiten" gets ten blanks,
// "Standarddrucker" with its 15 letters gets one. A longer label is not cut and still keeps its
// separating blank.
QString InfoLabel(const QString& label) {
    QString padded = label.leftJustified(kInfoLabelWidth - 1);
    return padded + u' ';
}

}  // namespace

// The order of the steps matters: controls must exist before ShowPage uses them, and options must
// be read before the temp folder is resolved from them.
OutputWindow::OutputWindow(Dependencies dependencies, QWidget* parent)
    : QWidget(parent, Qt::Window), deps_(std::move(dependencies)) {
    setObjectName(QString::fromLatin1(kWindowName));
    setWindowTitle(QStringLiteral("Output"));
    document_.SetClock(deps_.services.clock);
    printer_.setPrinterName(deps_.handoff.defaultPrinterName ? deps_.handoff.defaultPrinterName()
                                                             : QString());
    lastFolder_ = deps_.config.DocumentsFolder;

    BuildControls();
    resize(900, 1000);
    // Nothing is stored before the first close, so the size set just above then stays in force.
    const QByteArray geometry = deps_.settings.Value(kPlacementGroup, kPlacementKey).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);

    options_ = ReadOutputSettings(deps_.settings);
    // Has to precede the clean-up below, which works on the folder determined here.
    ResolveTempFolder();
    // Attachments handed out by the previous run have long been read.
    HandedOverFiles(deps_.settings).RemoveEarlierFiles(tempFolder_);

    document_.ResetDocument();
    // Both pointers start at the window's own view, so RefreshView has a target even if no other
    // view was ever attached.
    display_ = ownView_;
    lastAttached_ = ownView_;
    ShowPage();
}

OutputWindow::~OutputWindow() {
    // An attached view of another window must not keep drawing a document
    // that is gone.
    for (const QPointer<PageView>& view : {display_, lastAttached_}) {
        // The own view is a child of this window and goes with it, so it is skipped. A foreign
        // view that has already been deleted reads as null through its QPointer.
        if (view && view != ownView_)
            view->ShowPage(nullptr, 0);
    }
}

QString OutputWindow::Text(const text::Key& key) const {
    return TextOr(deps_.services.translator, kWindowName, key.key, key.german);
}

// The caller still has to connect the button and add it to the bar. When the icon theme lacks the
// name the icon is empty, but the caption remains visible.
QToolButton* OutputWindow::AddButton(const char* name, const char* caption, const char* hint,
                                     const char* iconName) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(caption));
    button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(iconName)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

void OutputWindow::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // A tool bar folds what does not fit into its extension menu, so the
    // window may be narrower than all its buttons.
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    layout->addWidget(bar);

    btFirst_ = AddButton("Btfirst", "Erste", "Erste Seite", "go-first");
    btPrior_ = AddButton("BtPrior", "Zurück", "Vorherige Seite", "go-previous");
    btNext_ = AddButton("BtNext", "Weiter", "nächste Seite", "go-next");
    btLast_ = AddButton("Btlast", "Letzte", "Letzte Seite", "go-last");
    connect(btFirst_, &QToolButton::clicked, this, &OutputWindow::FirstPage);
    connect(btPrior_, &QToolButton::clicked, this, &OutputWindow::PreviousPage);
    connect(btNext_, &QToolButton::clicked, this, &OutputWindow::NextPage);
    connect(btLast_, &QToolButton::clicked, this, &OutputWindow::LastPage);
    for (QToolButton* b : {btFirst_, btPrior_, btNext_, btLast_})
        bar->addWidget(b);

    editPage_ = new QLineEdit(this);
    editPage_->setObjectName(QStringLiteral("EditPage"));
    editPage_->setReadOnly(true);
    editPage_->setAlignment(Qt::AlignCenter);
    editPage_->setMaximumWidth(70);
    bar->addWidget(editPage_);

    auto* zoomDown = AddButton("BtZoomdown", "Kleiner", "Zoom geringer", "zoom-out");
    auto* zoomUp = AddButton("BtZoomUp", "Grösser", "Zoom höher", "zoom-in");
    auto* fitHeight = AddButton("BtfitpageHeight", "Höhe", "Auf Höhe zoomen", "zoom-fit-best");
    auto* fitWidth = AddButton("BtfitPageWidth", "Breite", "Auf Breite zoomen", "zoom-fit-width");
    connect(zoomDown, &QToolButton::clicked, this, &OutputWindow::ZoomDownClick);
    connect(zoomUp, &QToolButton::clicked, this, &OutputWindow::ZoomUpClick);
    connect(fitHeight, &QToolButton::clicked, this, &OutputWindow::FitHeightClick);
    connect(fitWidth, &QToolButton::clicked, this, &OutputWindow::FitWidthClick);
    for (QToolButton* b : {zoomDown, zoomUp, fitHeight, fitWidth})
        bar->addWidget(b);

    editZoom_ = new QLineEdit(this);
    editZoom_->setObjectName(QStringLiteral("EditZoom"));
    editZoom_->setReadOnly(true);
    editZoom_->setAlignment(Qt::AlignCenter);
    editZoom_->setMaximumWidth(70);
    bar->addWidget(editZoom_);

    auto* printAll = AddButton("BtPrintall", "Alle", "Alle Seiten drucken", "document-print");
    auto* printOne = AddButton("BtPrintone", "Seite", "Aktuelle Seite drucken", "document-print");
    connect(printAll, &QToolButton::clicked, this, &OutputWindow::BtPrintallClick);
    connect(printOne, &QToolButton::clicked, this, &OutputWindow::BtPrintoneClick);
    bar->addWidget(printAll);
    bar->addWidget(printOne);

    auto* copiesLabel = new QLabel(QStringLiteral("Kopien"), this);
    copiesLabel->setObjectName(QStringLiteral("LabelKopien"));
    copies_ = new QSpinBox(this);
    copies_->setObjectName(QStringLiteral("Kopien"));
    copies_->setRange(1, 999);
    copies_->setValue(1);
    copiesLabel->setBuddy(copies_);
    bar->addWidget(copiesLabel);
    bar->addWidget(copies_);

    // Pairs each button with its member function, so one loop can create and connect them all. A
    // further command needs just a new row, and the rows give the order in the bar.
    struct Command {
        const char* name;
        const char* caption;
        const char* hint;
        const char* icon;
        void (OutputWindow::*handler)();
    };
    const Command commands[] = {
        {"BtPdf", "PDF", "Pdf-Datei erzeugen", "application-pdf", &OutputWindow::BtPdfClick},
        {"BtPict", "Bild", "Bild-Datei erzeugen", "image-x-generic", &OutputWindow::BtPictClick},
        {"BtMail", "E-Mail", "Email erstellen", "mail-send", &OutputWindow::BtMailClick},
        {"BtExport", "Export", "Exportieren", "x-office-spreadsheet", &OutputWindow::BtExportClick},
        {"BtSave", "Speichern", "Speichern", "document-save", &OutputWindow::BtSaveClick},
        {"BtLoad", "Laden", "Von Platte laden", "document-open", &OutputWindow::BtLoadClick},
    };
    for (const Command& command : commands) {
        QToolButton* button = AddButton(command.name, command.caption, command.hint, command.icon);
        connect(button, &QToolButton::clicked, this, command.handler);
        bar->addWidget(button);
    }

    auto* extra = AddButton("BtExtra", "Extras", "Zusätzliche Funktionen", "preferences-system");
    extraMenu_ = new QMenu(extra);
    extraMenu_->setObjectName(QStringLiteral("PopupExtra"));
    struct MenuEntry {
        const char* name;
        const char* caption;
        void (OutputWindow::*handler)();
    };
    const MenuEntry entries[] = {
        {"MnPrinterSetup", "Drucker Setup", &OutputWindow::MnPrinterSetupClick},
        {"MnOptionen", "Optionen", &OutputWindow::MnOptionenClick},
        {"MnInstallInfo", "Info", &OutputWindow::MnInstallInfoClick},
    };
    for (const MenuEntry& entry : entries) {
        QAction* action = extraMenu_->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        connect(action, &QAction::triggered, this, entry.handler);
    }
    extra->setMenu(extraMenu_);
    // A click opens the menu immediately, which is why this button has no clicked handler of its
    // own.
    extra->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(extra);

    auto* close = AddButton("BtClose", "Schliessen", "Schliessen", "window-close");
    connect(close, &QToolButton::clicked, this, &OutputWindow::BtCloseClick);
    bar->addWidget(close);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    // Has to be created here, since the constructor takes it as the display right after the
    // controls are built.
    ownView_ = new PageView(this);
    body->addWidget(ownView_, 1);
    connect(ownView_, &PageView::ZoomChanged, this, &OutputWindow::UpdateZoomText);

    sbPage_ = new QScrollBar(Qt::Vertical, this);
    sbPage_->setObjectName(QStringLiteral("sbPage"));
    sbPage_->setToolTip(QStringLiteral("Seiten-Rollbalken"));
    // One click into the trough moves by a single page.
    sbPage_->setPageStep(1);
    body->addWidget(sbPage_);
    // The signal also fires when UpdateControls moves the bar, so the flag lets only user
    // movements turn the page. For a one-page document the bar still has position 1, which maps
    // back to page 0.
    connect(sbPage_, &QScrollBar::valueChanged, this, [this](int position) {
        if (!updatingControls_)
            GoToPage(PageIndexForScrollPosition(position, PageCount()));
    });
}

// --- display ----------------------------------------------------------------

void OutputWindow::ShowPreviewWindow() {
    // Without a language the German texts from BuildControls stay in place.
    if (deps_.language != nullptr) {
        TranslateWidgetTree(*deps_.language, this, QString::fromLatin1(kWindowName));
        // The scroll bar is no component the walk knows; its hint is looked up.
        sbPage_->setToolTip(Text(text::kPageScrollHint));
    }
    // Takes the display back from a view that another window may have attached.
    display_ = ownView_;
    lastAttached_ = ownView_;
    show();
    raise();
    activateWindow();
    GoToPage(0);
    ownView_->setFocus();
}

// Null selects the window's own view. The choice is also kept in `lastAttached_`, which
// RefreshView returns to.
void OutputWindow::AttachView(PageView* view) {
    display_ = view != nullptr ? view : ownView_;
    lastAttached_ = display_;
    GoToPage(0);
}

void OutputWindow::RefreshView() {
    // The remembered view may have been deleted together with its window; its pointer is then null
    // and the own view steps in.
    display_ = lastAttached_ ? lastAttached_ : QPointer<PageView>(ownView_);
    GoToPage(0);
}

void OutputWindow::FirstPage() {
    GoToPage(0);
}

void OutputWindow::PreviousPage() {
    // On the first page nothing happens, not even a redraw.
    if (currentIndex_ > 0)
        GoToPage(currentIndex_ - 1);
}

void OutputWindow::NextPage() {
    if (currentIndex_ + 1 < PageCount())
        GoToPage(currentIndex_ + 1);
}

void OutputWindow::LastPage() {
    // An empty document yields -1 here, which GoToPage turns into 0.
    GoToPage(PageCount() - 1);
}

void OutputWindow::GoToPage(int index) {
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the inner max keeps it at 0.
    currentIndex_ = std::clamp(index, 0, std::max(PageCount() - 1, 0));
    ShowPage();
}

void OutputWindow::ShowPage() {
    // An attached view can vanish with its window at any time, so the fallback is checked at every
    // draw.
    if (!display_)
        display_ = ownView_;
    display_->ShowPage(&document_, currentIndex_);
    UpdateControls();
}

void OutputWindow::UpdateControls() {
    const PageNavigation nav = NavigationFor(currentIndex_, PageCount());
    btFirst_->setEnabled(nav.first);
    btPrior_->setEnabled(nav.prior);
    btNext_->setEnabled(nav.next);
    btLast_->setEnabled(nav.last);
    editPage_->setText(nav.pageText);
    // Changing the maximum can move the value as well. Going from ten pages at position 9 to three
    // pages, setMaximum(2) moves the bar to 2 and emits valueChanged; without the flag that would
    // jump to the last page instead of the requested one.
    updatingControls_ = true;
    sbPage_->setMaximum(nav.scrollMaximum);
    sbPage_->setValue(nav.scrollPosition);
    updatingControls_ = false;
    UpdateZoomText();
}

void OutputWindow::UpdateZoomText() {
    // Merely reads from the fallback view and leaves `display_` alone; ShowPage is where the
    // pointer gets replaced.
    const PageView* view = display_ ? display_.data() : ownView_;
    editZoom_->setText(view->Zoom().Text());
}

void OutputWindow::ZoomDownClick() {
    if (display_)
        display_->ZoomDown();
    // The ZoomChanged signal is connected just for the own view, so with an attached view the text
    // would go stale without this call. The same holds for the other zoom handlers.
    UpdateZoomText();
}

void OutputWindow::ZoomUpClick() {
    if (display_)
        display_->ZoomUp();
    UpdateZoomText();
}

void OutputWindow::FitHeightClick() {
    if (display_)
        display_->FitHeight();
    UpdateZoomText();
}

void OutputWindow::FitWidthClick() {
    if (display_)
        display_->FitWidth();
    UpdateZoomText();
}

int OutputWindow::Copies() const {
    return copies_->value();
}

// --- printing -----------------------------------------------------------------

bool OutputWindow::PrintDocument(bool allPages, int copies) {
    // The qualifier is needed because the member of the same name hides the free function. The
    // current index matters only when a single page is printed.
    return reports::PrintDocument(printer_, document_, allPages, currentIndex_, copies, options_);
}

void OutputWindow::PrintFromWindow(bool allPages) {
    // Comes before the printer dialog, so the dialog starts from the default printer and the
    // user's choice there is not overwritten.
    if (deps_.handoff.selectDefaultPrinter)
        deps_.handoff.selectDefaultPrinter(printer_);
    // Needs both the option and the callback; otherwise printing starts without asking. A
    // cancelled dialog ends the job silently, since that is no error.
    if (options_.printerDialog && deps_.handoff.askPrinter &&
        !deps_.handoff.askPrinter(printer_, this)) {
        return;
    }
    if (!PrintDocument(allPages, Copies())) {
        deps_.services.prompter.ShowError(Text(text::kPrintFailed));
    }
}

void OutputWindow::BtPrintallClick() {
    PrintFromWindow(true);
}

void OutputWindow::BtPrintoneClick() {
    PrintFromWindow(false);
}

void OutputWindow::MnPrinterSetupClick() {
    if (deps_.handoff.printerSetup)
        deps_.handoff.printerSetup(printer_, this);
}

// --- files --------------------------------------------------------------------

QString OutputWindow::AskSaveFile(const text::Key& titleKey, const QString& filter,
                                  const QString& extension, const QString& proposedName) {
    // Proposes the name in the folder used last. The result is empty when the user cancels, and
    // callers treat that as the end of the command.
    QString path = deps_.services.prompter.ChooseSaveFile(Text(titleKey), filter,
                                                          JoinPath(lastFolder_, proposedName));
    if (path.isEmpty())
        return path;
    // "bericht" becomes "bericht.pdf" for a PDF, while a typed "bericht.txt" stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + extension;
    // Done before anything is written, so the folder is remembered even if the export fails
    // afterwards.
    RememberFolder(path);
    return path;
}

void OutputWindow::RememberFolder(const QString& path) {
    lastFolder_ = QFileInfo(path).absolutePath();
}

bool OutputWindow::WritePdf(const QString& fileName) {
    // Lives outside the block so that the busy cursor is gone before the page is shown again.
    bool ok = false;
    {
        BusyCursor busy;
        ok = reports::WritePdf(document_, fileName, EffectivePdfResolution(options_));
    }
    ShowPage();
    return ok;
}

void OutputWindow::BtPdfClick() {
    const QString filter = Text(text::kFilterPdf) + QStringLiteral(";;") + Text(text::kFilterAll);
    const QString path = AskSaveFile(text::kTitlePdf, filter, QStringLiteral("pdf"),
                                     PlainFileName(document_.Title(), QStringLiteral("pdf")));
    if (path.isEmpty())
        return;
    if (!WritePdf(path)) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotWrite), path));
        return;
    }
    // A missing callback counts as a failed opening. The written PDF stays where the user put it
    // in either case.
    if (!deps_.handoff.openFile || !deps_.handoff.openFile(path)) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotOpen), path));
    }
}

void OutputWindow::BtPictClick() {
    const QString filter = Text(text::kFilterJpg) + QStringLiteral(";;") + Text(text::kFilterAll);
    const QString path = AskSaveFile(text::kTitlePictures, filter, QStringLiteral("jpg"),
                                     PlainFileName(document_.Title(), QStringLiteral("jpg")));
    if (path.isEmpty())
        return;
    // Collects the pictures that could not be written, so one message can name them all, separated
    // by commas.
    QStringList failed;
    {
        BusyCursor busy;
        failed = WritePagePictures(document_, path);
    }
    ShowPage();
    if (!failed.isEmpty()) {
        deps_.services.prompter.ShowError(
            FillInText(Text(text::kCannotWrite), failed.join(QStringLiteral(", "))));
    }
}

void OutputWindow::BtMailClick() {
    // ResolveTempFolder leaves this empty when no folder could be determined, and then there is no
    // place for the attachment.
    if (tempFolder_.isEmpty()) {
        deps_.services.prompter.ShowError(Text(text::kTempFolderInvalid));
        return;
    }
    // The helper settles the path and gets the writing as a callback. An empty result means no
    // file was produced.
    const QString path = WriteHandoverFile(tempFolder_, document_.Title(), QStringLiteral("PDF"),
                                           [this](const QString& file) { return WritePdf(file); });
    if (path.isEmpty()) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotWrite), tempFolder_));
        return;
    }
    const MailHandover handover = BuildMailHandover(document_.Title(), path);
    if (!deps_.handoff.startProgram ||
        !deps_.handoff.startProgram(handover.program, handover.arguments)) {
        // No program will read the attachment now, so it is deleted at once and never recorded.
        QFile::remove(path);
        deps_.services.prompter.ShowError(Text(text::kMailProgram));
        return;
    }
    // The mail program reads the file when it likes; it goes at the next start.
    HandedOverFiles(deps_.settings).Record(path);
}

void OutputWindow::BtExportClick() {
    ExportTable table;
    {
        BusyCursor busy;
        table = BuildExportTable(document_);
    }
    const TableExportFormatInfo& info = ExportFormatInfo(options_.exportType);
    // Tested ahead of the target, because the clipboard needs neither a file nor an application.
    if (info.format == TableExportFormat::Clipboard) {
        if (deps_.handoff.setClipboardText)
            deps_.handoff.setClipboardText(TabTextExport(table));
        return;
    }
    // Only 1 asks for a file name; every other stored value goes to the application.
    if (options_.exportTarget != 1) {
        ExportToApplication(static_cast<int>(info.format), table);
        return;
    }
    // The chosen format's entry comes first, so the dialog preselects it.
    QStringList filters{Text({info.filterKey, info.filterText})};
    // Ends at Html, because the clipboard has no file filter to offer. The chosen format is
    // skipped since it already heads the list: with type 1 chosen, 0 follows it, then 2.
    for (int type = 0; type <= static_cast<int>(TableExportFormat::Html); ++type) {
        const TableExportFormatInfo& other = ExportFormatInfo(type);
        if (other.format != info.format)
            filters.append(Text({other.filterKey, other.filterText}));
    }
    filters.append(Text(text::kFilterAll));
    const QString extension = QString::fromLatin1(info.extension);
    const QString path = AskSaveFile(text::kTitleExport, filters.join(QStringLiteral(";;")),
                                     extension, PlainFileName(document_.Title(), extension));
    if (path.isEmpty())
        return;
    if (!WriteTableExportFile(info.format, table, document_.Title(), path)) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotWrite), path));
    }
}

void OutputWindow::ExportToApplication(int format, const ExportTable& table) {
    const TableExportFormatInfo& info = ExportFormatInfo(format);
    if (tempFolder_.isEmpty()) {
        deps_.services.prompter.ShowError(Text(text::kTempFolderInvalid));
        return;
    }
    // The title names the file and the format supplies the extension, by which the system can pick
    // the application.
    const QString path = WriteHandoverFile(
        tempFolder_, document_.Title(), QString::fromLatin1(info.extension),
        [&](const QString& file) {
            return WriteTableExportFile(info.format, table, document_.Title(), file);
        });
    if (path.isEmpty()) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotWrite), tempFolder_));
        return;
    }
    // Recorded before opening, so the file is cleaned up at the next start even when no
    // application takes it. The mail command differs: it deletes its file right after a failed
    // start.
    HandedOverFiles(deps_.settings).Record(path);
    if (!deps_.handoff.openFile || !deps_.handoff.openFile(path)) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotOpen), path));
    }
}

void OutputWindow::BtSaveClick() {
    const QString filter = Text(text::kFilterPb2) + QStringLiteral(";;") + Text(text::kFilterAll);
    const QString path = AskSaveFile(text::kTitleSave, filter, QStringLiteral("pb2"),
                                     PlainFileName(document_.Title(), QStringLiteral("pb2")));
    if (path.isEmpty())
        return;
    if (!SavePageFile(document_, path)) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotWrite), path));
    }
}

void OutputWindow::BtLoadClick() {
    const QString filter = Text(text::kFilterPb2) + QStringLiteral(";;") + Text(text::kFilterAll);
    const QString path =
        deps_.services.prompter.ChooseOpenFile(Text(text::kTitleLoad), filter, lastFolder_);
    if (path.isEmpty())
        return;
    // Remembered before loading, so a file that cannot be read still sets the folder for the next
    // dialog.
    RememberFolder(path);
    const int error = LoadPageFile(path, document_);
    // An unreadable file is reported by its path, other failures by their error number.
    if (error == page_file_error::kUnreadable) {
        deps_.services.prompter.ShowError(FillInText(Text(text::kCannotRead), path));
    } else if (error != page_file_error::kNone) {
        deps_.services.prompter.ShowError(
            FillInText(Text(text::kReadError), QString::number(error)));
    }
    // Runs after a failure too, since loading works directly on the shown document and the old
    // index may lie past its new page count.
    GoToPage(0);
}

void OutputWindow::BtCloseClick() {
    // Leads to closeEvent, so this button and the window frame both store the placement.
    close();
}

// --- options and info ---------------------------------------------------------

void OutputWindow::ResolveTempFolder() {
    const OutputTempFolder folder =
        ResolveOutputTempFolder(options_, deps_.config.TempFolder, deps_.services.translator);
    // Taken over even when there is a message, so mail and application export test the folder
    // itself and not an earlier error.
    tempFolder_ = folder.folder;
    if (!folder.message.isEmpty())
        deps_.services.prompter.ShowError(folder.message);
}

// Stores the settings before resolving the folder, because a changed temp path must take effect
// without a restart.
void OutputWindow::ApplyOptions(const OutputSettings& options) {
    options_ = options;
    WriteOutputSettings(deps_.settings, options_);
    ResolveTempFolder();
}

void OutputWindow::MnOptionenClick() {
    OutputOptionsWindow dialog(deps_.services, options_, this);
    // The walk comes first and TranslateHints second, as the latter covers the controls the walk
    // leaves without a hint.
    if (deps_.language != nullptr) {
        TranslateWidgetTree(*deps_.language, &dialog,
                            QString::fromLatin1(OutputOptionsWindow::kWindowName));
        dialog.TranslateHints();
    }
    // On cancel the dialog's copy is dropped and neither the options nor the stored settings
    // change.
    if (dialog.exec() == QDialog::Accepted)
        ApplyOptions(dialog.Result());
}

void OutputWindow::MnInstallInfoClick() {
    TransferLog& log = deps_.services.log;
    // Starts from an empty log, so the window shows this report alone.
    log.ClearLog();
    const QString pages = QString::number(document_.PageCount());
    log.LogLine(QStringLiteral("-------------------------------------------------"));
    log.LogLine(InfoLabel(Text(text::kInfoDocName)) + document_.Title());
    log.LogLine(InfoLabel(Text(text::kInfoPages)) + pages);
    log.LogLine(InfoLabel(Text(text::kInfoFonts)) + QString::number(document_.FontCount()));
    // The mail recipient and subject are chosen in the mail program.
    log.LogLine(InfoLabel(Text(text::kInfoMailTo)));
    log.LogLine(InfoLabel(Text(text::kInfoMailFrom)) + options_.sender);
    log.LogLine(InfoLabel(Text(text::kInfoMailSubject)));
    log.LogLine(InfoLabel(Text(text::kInfoTempFolder)) + tempFolder_);
    log.LogLine(InfoLabel(Text(text::kInfoPages)) + pages);
    log.LogLine(InfoLabel(Text(text::kInfoStrings)) + QString::number(document_.StringCount()));
    log.LogLine(InfoLabel(Text(text::kInfoPictures)) + QString::number(document_.PictureCount()));
    log.LogLine(InfoLabel(Text(text::kInfoPrinterSetup)));
    log.LogLine(
        InfoLabel(Text(text::kInfoDefaultPrinter)) +
        (deps_.handoff.defaultPrinterName ? deps_.handoff.defaultPrinterName() : QString()));
    log.ShowLog();
}

void OutputWindow::SavePlacement() {
    deps_.settings.SetValue(kPlacementGroup, kPlacementKey, saveGeometry());
    // Writes the settings out right away instead of leaving it to the end of the program.
    deps_.settings.Sync();
}

void OutputWindow::closeEvent(QCloseEvent* event) {
    // The window lives as long as the program; closing only hides it.
    SavePlacement();
    // Accepting hides the widget, since Qt deletes a window on close only if WA_DeleteOnClose is
    // set. The document and the page index therefore survive until it is shown again.
    event->accept();
}

// Works although the window has a parent, because the Qt::Window flag makes it a top-level widget.
// Before the start hook has run the result is null; the hook itself uses this to avoid making a
// second window.
OutputWindow* FindOutputWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<OutputWindow*>(top))
            return window;
    }
    return nullptr;
}

}  // namespace quarin::reports
