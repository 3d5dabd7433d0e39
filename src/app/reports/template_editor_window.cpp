/*
 * Edits report templates in a separate window: a list picks the template, a memo holds its text,
 * and a panel holds the description of a system template. The widgets only mirror a
 * TemplateEditorSession, which works on a TemplateStore copied from the report service. A handler
 * typically checks Current(), hands the memo text to the session, runs the session's step inside
 * Guarded and redraws with ShowSession. Open has to run first, because it creates the store and
 * session and records the two database connections they belong to. When either connection changes,
 * the session is discarded and built again.
 */
#include "app/reports/template_editor_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "app/reports/report_service.h"
#include "app/reports/template_highlighter.h"
#include "app/shell/window_context.h"
#include "app/shell/window_placement.h"
#include "base/services.h"
#include "db/db_error.h"
#include "db/schema.h"
#include "lang/language_service.h"
#include "reports/report_text_file.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

namespace quarin::reports {
namespace {

// The placement is kept under "Process", the name the program always gave it.
const QString kPlacementName = QStringLiteral("Process");
// The ProgramMode value that enables the system template panel, shows the second memo with its
// button, and is passed to the session as a flag.
constexpr int kDevelopmentMode = 3;

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The panel's fields hold what the system table's fields hold.
QLineEdit* InfoField(QWidget* parent, const char* name, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(maxLength);
    return field;
}

// The limit of five characters matches the validator's top value, 99999. The field may still be
// emptied while typing; PanelEdited then reads it as 0.
QLineEdit* NumberField(QWidget* parent, const char* name) {
    QLineEdit* field = InfoField(parent, name, 5);
    field->setValidator(new QIntValidator(0, 99999, field));
    return field;
}

QLabel* FieldLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The editor shows plain lines; templates are stored with CR LF.
QString StoredText(const QPlainTextEdit& editor) {
    // toPlainText() separates lines with LF alone, so no CR can be doubled: "a\nb" with three
    // characters becomes "a\r\nb" with four.
    return editor.toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

// Only a name without a suffix is extended: "report" becomes "report.PSC", while "report.txt"
// stays as it is.
QString WithExtension(const QString& path) {
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".PSC") : path;
}

}  // namespace

// Qt::Window makes this a top-level window although the parent still owns it. The object name is
// set before the translation, which uses it as the window's key, and the controls must exist by
// then. The size of 900 x 700 comes before RestorePlacement so that a stored placement can replace
// it.
TemplateEditorWindow::TemplateEditorWindow(WindowContext& context, ReportService& reports,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), reports_(reports) {
    setObjectName(QString::fromLatin1(kWindowName));
    setWindowTitle(QStringLiteral("Script processor"));
    BuildControls();
    TranslateWidgetTree(context_.language, this, objectName());
    resize(900, 700);
    RestorePlacement(*this, kPlacementName);
}

TemplateEditorWindow::~TemplateEditorWindow() = default;

// A result equal to the key counts as untranslated. If GetText returns "@LADEN" for "@LADEN", the
// caller's fallback "Load file" is used. The fallback is read as UTF-8 because some of them
// contain umlauts.
QString TemplateEditorWindow::Text(const char* key, const char* german) const {
    const QString text = context_.language.GetText(objectName(), QString::fromLatin1(key));
    return text == QString::fromLatin1(key) ? QString::fromUtf8(german) : text;
}

// Runs a step and turns a database error into a message. It returns normally in both cases, so
// callers carry on afterwards and must not assume that the step succeeded. Exceptions of other
// types pass through.
template <typename Step>
void TemplateEditorWindow::Guarded(Step step) {
    try {
        step();
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
}

void TemplateEditorWindow::BuildControls() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* typeLabel = new QLabel(QStringLiteral("Data type"), this);
    typeLabel->setObjectName(QStringLiteral("LaDatatype"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LbTyp"));
    left->addWidget(typeLabel);
    left->addWidget(list_, 1);

    systemPanel_ = new QGroupBox(QStringLiteral("Systemvorlage"), this);
    systemPanel_->setObjectName(QStringLiteral("GbSystem"));
    auto* panelLayout = new QVBoxLayout(systemPanel_);
    auto* form = new QFormLayout;
    infoId_ = InfoField(systemPanel_, "EdID", 20);
    infoKind_ = NumberField(systemPanel_, "EdMessart");
    infoVersion_ = NumberField(systemPanel_, "EdVersion");
    infoTitle_ = InfoField(systemPanel_, "EdTitel", 80);
    infoInstrument_ = InfoField(systemPanel_, "EdGeraet", 30);
    form->addRow(FieldLabel(systemPanel_, "LaID", "ID"), infoId_);
    form->addRow(FieldLabel(systemPanel_, "LaMessart", "Messart"), infoKind_);
    form->addRow(FieldLabel(systemPanel_, "LaVersion", "Version"), infoVersion_);
    form->addRow(FieldLabel(systemPanel_, "LaTitel", "Titel"), infoTitle_);
    form->addRow(FieldLabel(systemPanel_, "LaGeraet", "Geraet"), infoInstrument_);
    panelLayout->addLayout(form);
    auto* panelBar = new QHBoxLayout;
    panelNew_ = Button(systemPanel_, "BtNew", "Neu");
    panelDelete_ = Button(systemPanel_, "BtDelete", "Löschen");
    panelSave_ = Button(systemPanel_, "BtPanelSave", "Speichern");
    panelCancel_ = Button(systemPanel_, "BtPanelCancel", "Verwerfen");
    for (QPushButton* button : {panelNew_, panelDelete_, panelSave_, panelCancel_})
        panelBar->addWidget(button);
    panelLayout->addLayout(panelBar);
    left->addWidget(systemPanel_);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    save_ = Button(this, "BtSave", "Save");
    cancel_ = Button(this, "BtCancel", "Cancel");
    reset_ = Button(this, "BtReset", "Reset");
    QPushButton* execute = Button(this, "BtExecute", "Script execute");
    QPushButton* refresh = Button(this, "BtRefresh", "Refresh");
    QPushButton* load = Button(this, "BtLoad", "Load from file");
    QPushButton* saveFile = Button(this, "BtSaveFile", "Save to file");
    fields_ = new QToolButton(this);
    fields_->setObjectName(QStringLiteral("BtFelder"));
    fields_->setText(QStringLiteral("Felder"));
    fields_->setPopupMode(QToolButton::InstantPopup);
    auto* fieldMenu = new QMenu(fields_);
    for (const db::FieldDef& field :
         db::RequireTable(db::DatabaseKind::Main, u"messung").Fields()) {
        const QString entry = QStringLiteral("M1.") + field.name;
        // The entry is inserted at the memo's cursor and replaces a selection. memo_ is created
        // further down, which works because the action reads the member when it is triggered, not
        // when the menu is built.
        fieldMenu->addAction(entry, this, [this, entry] { memo_->insertPlainText(entry); });
    }
    fields_->setMenu(fieldMenu);
    // The element type is spelled out because the list mixes QPushButton and QToolButton pointers,
    // from which none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{save_, cancel_, reset_, execute, refresh,
                                                      load, saveFile, fields_})
        bar->addWidget(w);
    bar->addStretch(1);
    right->addLayout(bar);

    auto* status = new QHBoxLayout;
    modified_ = new QLabel(QStringLiteral("Modified"), this);
    modified_->setObjectName(QStringLiteral("LaModified"));
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("LaPos"));
    status->addWidget(modified_);
    status->addStretch(1);
    status->addWidget(position_);
    right->addLayout(status);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    highlighter_ = new TemplateHighlighter(memo_->document());
    right->addWidget(memo_, 3);

    uebernehmen_ = Button(this, "BtUebernehmen", "Uebernehmen");
    memo2_ = new QPlainTextEdit(this);
    memo2_->setObjectName(QStringLiteral("Memo2"));
    memo2_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A QPlainTextEdit receives its mouse events through the viewport, so a filter on memo2_
    // itself would miss the double click.
    memo2_->viewport()->installEventFilter(this);
    right->addWidget(uebernehmen_);
    right->addWidget(memo2_, 1);
    layout->addLayout(right, 3);

    // Outside development mode the panel stays visible but disabled, whereas the second memo and
    // its button disappear.
    const bool development = context_.config.ProgramMode == kDevelopmentMode;
    systemPanel_->setEnabled(development);
    uebernehmen_->setVisible(development);
    memo2_->setVisible(development);

    // ShowSession clears and refills the list, which changes the current row as well. Without the
    // showing_ test each redraw would select again and start another redraw.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_)
            LbTypClick(row);
    });
    // showing_ is tested first, so filling the memo from code neither reaches the session as an
    // edit nor triggers the connection check. If Current() fails because it rebuilt the session,
    // the memo already shows the reloaded text and this edit is not passed on.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_ || !Current())
            return;
        session_->SetText(StoredText(*memo_));
        ShowButtons();
    });
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = memo_->textCursor();
        position_->setText(CursorPositionText(cursor.blockNumber(), cursor.positionInBlock()));
    });
    connect(save_, &QPushButton::clicked, this, &TemplateEditorWindow::BtSaveClick);
    connect(cancel_, &QPushButton::clicked, this, &TemplateEditorWindow::BtCancelClick);
    connect(reset_, &QPushButton::clicked, this, &TemplateEditorWindow::BtResetClick);
    connect(execute, &QPushButton::clicked, this, &TemplateEditorWindow::BtExecuteClick);
    connect(refresh, &QPushButton::clicked, this, &TemplateEditorWindow::BtRefreshClick);
    connect(load, &QPushButton::clicked, this, &TemplateEditorWindow::BtLoadClick);
    connect(saveFile, &QPushButton::clicked, this, &TemplateEditorWindow::BtSaveFileClick);
    connect(uebernehmen_, &QPushButton::clicked, this, &TemplateEditorWindow::BtUebernehmenClick);
    // textEdited fires for user input but not for setText, so ShowInfo can fill the fields without
    // a guard flag.
    for (QLineEdit* field : {infoId_, infoKind_, infoVersion_, infoTitle_, infoInstrument_})
        connect(field, &QLineEdit::textEdited, this, &TemplateEditorWindow::PanelEdited);
    connect(panelNew_, &QPushButton::clicked, this, &TemplateEditorWindow::BtNewClick);
    connect(panelDelete_, &QPushButton::clicked, this, &TemplateEditorWindow::BtDeleteClick);
    connect(panelSave_, &QPushButton::clicked, this, &TemplateEditorWindow::BtPanelSaveClick);
    connect(panelCancel_, &QPushButton::clicked, this, &TemplateEditorWindow::BtPanelCancelClick);
}

// Each call builds a new store and session and selects the template of the last report. Current()
// calls it too, after a change of connection. Without an attached system database it returns
// before the window is shown.
void TemplateEditorWindow::Open() {
    const std::optional<TemplateStore> templates = reports_.Templates();
    if (!templates)
        return;
    // The session refers to the store: it goes first.
    session_.reset();
    store_.reset();
    store_.emplace(*templates);
    // Recorded together with the store, so that OnCurrentConnections can tell later whether the
    // store still belongs to the connections in use. The pointers are compared, not used to reach
    // a database.
    systemSeen_ = reports_.SystemConnection();
    mainSeen_ = context_.data.Main();
    // If the constructor throws, session_ stays null and ShowSession returns at once. If only
    // SelectId throws, the session exists and is shown with the selection it has.
    Guarded([this] {
        session_ = std::make_unique<TemplateEditorSession>(
            *store_, context_.services.clock, context_.config.ProgramMode == kDevelopmentMode);
        session_->SelectId(reports_.LastTemplateId());
    });
    setWindowTitle(Text("Tformprocess_C", "Script processor") + QStringLiteral(" - ") +
                   reports_.LastTemplateId());
    ShowSession();
    show();
    raise();
    activateWindow();
}

// False without a session as well, so a caller that gets true may use session_ directly.
bool TemplateEditorWindow::OnCurrentConnections() const {
    return session_ && systemSeen_ == reports_.SystemConnection() &&
           mainSeen_ == context_.data.Main();
}

// Guards the handlers against a session whose connections have been replaced. It then discards the
// session before the store it refers to and opens the window afresh, yet still returns false: the
// user's action was meant for the old content and must not hit the new. ShowSession calls this
// from within Open, but the recursion ends there because the recorded connections are current
// again.
bool TemplateEditorWindow::Current() {
    if (!session_)
        return false;
    if (OnCurrentConnections())
        return true;
    session_.reset();
    store_.reset();
    Open();
    return false;
}

// Redraws everything from the session, so edits not handed over beforehand are lost from the memo.
// Setting the text also clears the undo history and moves the cursor to the start, which is why
// handlers that leave the text alone call ShowButtons or ShowInfo instead.
void TemplateEditorWindow::ShowSession() {
    if (!Current())
        return;
    showing_ = true;
    list_->clear();
    for (const TemplateListEntry& entry : session_->Entries())
        list_->addItem(entry.Caption());
    list_->setCurrentRow(session_->Selected());
    QString text = session_->Text();
    // The reverse of StoredText: the memo works with LF, the session with CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo_->setPlainText(text);
    showing_ = false;
    ShowButtons();
    ShowInfo();
}

// Works without a session too; the template and panel buttons are then disabled and the "Modified"
// label is hidden.
void TemplateEditorWindow::ShowButtons() {
    const bool changed = session_ && session_->Changed();
    save_->setEnabled(changed);
    cancel_->setEnabled(changed);
    reset_->setEnabled(session_ && session_->CanReset());
    modified_->setVisible(session_ && session_->ShowsCopy());
    // While the panel is edited the list stays where it is: the edit is
    // saved or cancelled first.
    const bool panelChanged = session_ && session_->PanelChanged();
    list_->setEnabled(!panelChanged);
    panelNew_->setEnabled(session_ && !panelChanged);
    panelDelete_->setEnabled(session_ && !panelChanged && session_->CanDeleteStandard());
    panelSave_->setEnabled(panelChanged);
    panelCancel_->setEnabled(panelChanged);
}

void TemplateEditorWindow::ShowInfo() {
    const TemplateInfo info = session_ ? session_->Panel() : TemplateInfo{};
    // Tells "no description" from a real zero. With an empty ID and no new panel the number fields
    // stay blank; a new panel shows its numbers, such as "0", even before it has an ID.
    const bool described = session_ && (session_->PanelIsNew() || !info.id.isEmpty());
    infoId_->setText(info.id);
    infoKind_->setText(described ? QString::number(info.kind) : QString());
    infoVersion_->setText(described ? QString::number(info.version) : QString());
    infoTitle_->setText(info.title);
    infoInstrument_->setText(info.instrument);
}

void TemplateEditorWindow::PanelEdited() {
    if (!Current())
        return;
    // The braces follow the member order of TemplateInfo, with the title second, and not the order
    // of the fields on the form. Text that is no number, such as an emptied field, becomes 0.
    session_->SetPanel({infoId_->text(),
                        infoTitle_->text(),
                        infoKind_->text().toInt(),
                        infoVersion_->text().toInt(),
                        infoInstrument_->text(),
                        {}});
    // ShowInfo is left out on purpose: it would write "0" into a number field the user has just
    // emptied and move the cursor during typing.
    ShowButtons();
}

void TemplateEditorWindow::BtNewClick() {
    if (!Current())
        return;
    // The session has to hold the memo's present text before its state changes, because
    // ShowSession then writes the session's text back into the memo.
    session_->SetText(StoredText(*memo_));
    Guarded([this] { session_->NewStandard(); });
    ShowSession();
    // The ID is what the user has to supply next: saving without one is refused with NoId.
    infoId_->setFocus();
}

void TemplateEditorWindow::BtDeleteClick() {
    // CanDeleteStandard is asked again here, so the rule does not depend on the button state
    // alone.
    if (!Current() || !session_->CanDeleteStandard())
        return;
    if (!context_.services.prompter.AskYesNo(Text("@VORLAGELOESCHEN", "Vorlage löschen ?") +
                                             QStringLiteral(" ") + session_->SelectedId()))
        return;
    // The redraw follows even after a database error, so list and panel show what the session
    // really holds.
    Guarded([this] { session_->DeleteStandard(); });
    ShowSession();
}

void TemplateEditorWindow::BtPanelSaveClick() {
    if (!Current())
        return;
    session_->SetText(StoredText(*memo_));
    // A database error leaves this at Done: after Guarded's message no second one appears, and the
    // window is redrawn from the session.
    StandardWrite written = StandardWrite::Done;
    Guarded([this, &written] { written = session_->SavePanel(); });
    switch (written) {
        case StandardWrite::Done:
            break;
        case StandardWrite::NoId:
            context_.services.prompter.ShowError(Text("@IDFEHLT", "Bitte eine ID angeben!"));
            break;
        case StandardWrite::IdTaken:
            context_.services.prompter.ShowError(
                Text("@IDVORHANDEN", "Diese ID ist schon vergeben!"));
            break;
        case StandardWrite::Missing:
            context_.services.prompter.ShowError(
                Text("@VORLAGEFEHLT", "Die Vorlage ist nicht mehr vorhanden!"));
            break;
    }
    // A refused description stays in the panel to be corrected.
    if (written == StandardWrite::Done) {
        ShowSession();
    } else {
        ShowButtons();
    }
}

void TemplateEditorWindow::BtPanelCancelClick() {
    if (!Current())
        return;
    // Only the buttons and the panel are refreshed, so the memo keeps its text, cursor and undo
    // history. ShowButtons also enables the list again once the panel no longer counts as changed.
    session_->CancelPanel();
    ShowButtons();
    ShowInfo();
}

void TemplateEditorWindow::LbTypClick(int row) {
    if (!Current())
        return;
    // The row serves directly as the session's index, since ShowSession fills the list in the
    // order of Entries(). If the step fails, the redraw puts the mark back on the row the session
    // has selected.
    Guarded([this, row] { session_->Select(row); });
    ShowSession();
}

void TemplateEditorWindow::BtSaveClick() {
    if (!Current())
        return;
    session_->SetText(StoredText(*memo_));
    Guarded([this] { session_->Save(); });
    ShowSession();
}

void TemplateEditorWindow::BtCancelClick() {
    if (!Current())
        return;
    // Unlike saving, this does not hand over the memo text first, because the redraw is going to
    // replace it with the session's text.
    session_->Cancel();
    ShowSession();
}

void TemplateEditorWindow::BtResetClick() {
    if (!session_ || !session_->CanReset())
        return;
    if (!context_.services.prompter.AskYesNo(
            Text("@ZURUECKSETZEN", "Zurücksetzen auf Standardreport ?")))
        return;
    // Runs only after the user agrees; declining leaves session and memo untouched.
    Guarded([this] { session_->Reset(); });
    ShowSession();
}

void TemplateEditorWindow::BtExecuteClick() {
    // Saving comes first because ShowReport reads the template through a store of its own and
    // would not see text held only in this session. A failed save shows its message, and the
    // report is still made. With no last measurement, saving is all that happens.
    BtSaveClick();
    if (const std::optional<std::int64_t> mid = reports_.LastMeasurement())
        reports_.ShowReport(*mid);
}

void TemplateEditorWindow::BtRefreshClick() {
    if (!Current())
        return;
    // Hands over the memo's text before refreshing, since the redraw afterwards takes its text
    // from the session.
    session_->SetText(StoredText(*memo_));
    Guarded([this] { session_->Refresh(); });
    ShowSession();
}

void TemplateEditorWindow::BtLoadClick() {
    if (!Current())
        return;
    const QString path = context_.services.prompter.ChooseOpenFile(
        Text("@LADEN", "Load file"), Text("@FILTER", "Script files (*.psc);;All files (*)"),
        context_.config.DocumentsFolder);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context_.services.prompter.ShowError(path);
        return;
    }
    QString text = DecodeReportText(file.readAll());
    // Line ends are first reduced to LF and then expanded for the session, so files with "a\nb"
    // and "a\r\nb" both give "a\r\nb". Expanding directly would turn an existing CR LF into CR CR
    // LF. The expansion works on a copy, because the memo needs the LF form.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    session_->ReplaceText(QString(text).replace(u'\n', QStringLiteral("\r\n")));
    // Keeps textChanged from passing the text on through SetText right after ReplaceText. The
    // loaded text is in the session only; storing it still takes a save.
    showing_ = true;
    memo_->setPlainText(text);
    showing_ = false;
    ShowButtons();
}

// Writes the memo as it stands, saved or not, and needs no session. The file is UTF-8 with CR LF;
// it is opened without the text flag, so Qt does not convert the line ends again.
void TemplateEditorWindow::BtSaveFileClick() {
    const QString chosen = context_.services.prompter.ChooseSaveFile(
        Text("@SPEICHERN", "Save file"), Text("@FILTER", "Script files (*.psc);;All files (*)"),
        context_.config.DocumentsFolder);
    if (chosen.isEmpty())
        return;
    const QString path = WithExtension(chosen);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(StoredText(*memo_).toUtf8()) < 0)
        context_.services.prompter.ShowError(path);
}

void TemplateEditorWindow::BtUebernehmenClick() {
    // selectedText() separates lines with U+2029 instead of LF. Without the replacement a
    // selection of several lines would not arrive as separate lines.
    memo2_->appendPlainText(memo_->textCursor().selectedText().replace(QChar(0x2029), u'\n'));
}

// Replaces the memo's current line with the line double-clicked in the second memo. The first
// press of the double click has already moved that memo's cursor there. The selection covers the
// line without its line break, so neighbouring lines stay intact, and the change reaches the
// session through textChanged like typed text.
void TemplateEditorWindow::Memo2DblClick() {
    const QString line = memo2_->textCursor().block().text();
    QTextCursor cursor = memo_->textCursor();
    cursor.select(QTextCursor::LineUnderCursor);
    cursor.insertText(line);
}

bool TemplateEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo2_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Memo2DblClick();
        // Returning true consumes the event, so the second memo does not also select the word
        // under the mouse.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TemplateEditorWindow::closeEvent(QCloseEvent* event) {
    // Current() would not do here: after a change of connection it calls Open, which shows the
    // window again while it is closing. In that case the save is skipped, because the session
    // belongs to the old connections.
    if (OnCurrentConnections()) {
        session_->SetText(StoredText(*memo_));
        Guarded([this] { session_->Save(); });
    }
    SavePlacement(*this, kPlacementName);
    // The window closes even if saving failed; Guarded has shown the message by then.
    event->accept();
}

}  // namespace quarin::reports
