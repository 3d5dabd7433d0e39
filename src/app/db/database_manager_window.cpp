/*
 * Shows the database manager as a dialog with five pages: the current database, choosing another,
 * moving it, creating an empty one, and backup. Each action button hands the text of its page's
 * field to manager_, which does the work and reports back through a callback given to it at
 * construction. That callback lists the report's lines in the notice window and then reloads the
 * path fields from the manager. Closing goes through done, which closes the manager once and
 * starts the program's start sequence again if the manager asks for it.
 */
#include "app/db/database_manager_window.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/shell/notice_window.h"
#include "app/shell/window_context.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

constexpr int kHelpTopic = 777;

}  // namespace

// The notice window has this dialog as its Qt parent and is also owned by notice_. That is no
// double delete: members are destroyed before the QDialog base deletes its children, and a
// destroyed child takes itself off its parent's list.
DatabaseManagerWindow::DatabaseManagerWindow(WindowContext& context, QString deleteCode,
                                             QWidget* parent)
    : QDialog(parent),
      context_(context),
      notice_(std::make_unique<NoticeWindow>(context.language, this)),
      manager_(context.config, context.services, context.data, std::move(deleteCode),
               [this](const QStringList& lines) {
                   // Clearing first keeps the lines of an earlier report out of this one. Refresh
                   // comes last, so the fields show the paths as they stand after the action being
                   // reported.
                   notice_->ClearNotice();
                   for (const QString& line : lines)
                       notice_->AddNoticeLine(line);
                   notice_->ShowNotice();
                   Refresh();
               }) {
    setWindowTitle(QStringLiteral("Datenbank Manager"));
    // The widgets are built before the manager is shown, because the callback's Refresh writes
    // into fields that exist only after BuildWidgets.
    BuildWidgets();
    manager_.Show();
    Refresh();
}

DatabaseManagerWindow::~DatabaseManagerWindow() = default;

QPushButton* DatabaseManagerWindow::Button(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void DatabaseManagerWindow::BuildWidgets() {
    auto* layout = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    layout->addLayout(side);
    layout->addWidget(pages_, 1);

    // The order here must match the order of the page calls below, since a button shows the page
    // with its own index: BtVerschieben is entry 2 and Verschieben is the third page added. A new
    // page needs an entry at the same place and a higher loop limit.
    const std::pair<const char*, const char*> pageButtons[] = {
        {"BtAktuell", "Aktuelle \nDatenbank"},
        {"BtWaehlen", "Datenbank\nauswählen"},
        {"BtVerschieben", "Datenbank \nverschieben"},
        {"BtNeu", "Neue \nDatenbank"},
        {"BtBackup", "Backup"}};
    // A button group is exclusive by default, so pressing one page button releases the previous
    // one and the pressed button cannot be switched off by a second click.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        QPushButton* button =
            Button(pageButtons[i].first, QString::fromUtf8(pageButtons[i].second));
        button->setMinimumHeight(48);
        // The page tabs are hidden: the pressed button shows the page.
        button->setCheckable(true);
        // Button 0 starts pressed to agree with the page index 0 set at the end of this method.
        button->setChecked(i == 0);
        group->addButton(button);
        side->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] { pages_->setCurrentIndex(i); });
    }
    side->addStretch(1);
    QPushButton* help = Button("BtHilfe", QStringLiteral("Hilfe"));
    QPushButton* close = Button("BtSchliessen", QStringLiteral("Schließen"));
    side->addWidget(help);
    side->addWidget(close);
    connect(help, &QPushButton::clicked, this,
            [this] { context_.workspace.OpenHelpTopic(kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Appends an empty page to the stack and returns its grid. Widgets made with the dialog as
    // parent move to the page once they are added to this grid, so they show and hide with it.
    const auto page = [this](const char* name) {
        auto* widget = new QWidget(pages_);
        widget->setObjectName(QString::fromLatin1(name));
        pages_->addWidget(widget);
        return new QGridLayout(widget);
    };

    QGridLayout* current = page("Aktuell");
    labelPfad_ = new QLabel(this);
    labelPfad_->setObjectName(QStringLiteral("ValuePfad"));
    labelPfad_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* checkCurrent = Button("BtPruefenAktuell", QStringLiteral("Prüfen"));
    current->addWidget(labelPfad_, 0, 0, 1, 2);
    current->addWidget(checkCurrent, 1, 1);
    current->setRowStretch(2, 1);
    connect(checkCurrent, &QPushButton::clicked, this,
            [this] { manager_.Check(manager_.CurrentPath()); });

    QGridLayout* choose = page("Waehlen");
    editDatei_ = new QLineEdit(this);
    editDatei_->setObjectName(QStringLiteral("EditDatei"));
    QPushButton* browse = Button("BtDateiSuchen", QStringLiteral("..."));
    QPushButton* checkChosen = Button("BtPruefenWahl", QStringLiteral("Prüfen"));
    QPushButton* activate = Button("BtAktivieren", QStringLiteral("Aktivieren"));
    choose->addWidget(editDatei_, 0, 0, 1, 2);
    choose->addWidget(browse, 0, 2);
    choose->addWidget(checkChosen, 1, 0);
    choose->addWidget(activate, 1, 1);
    choose->setRowStretch(2, 1);
    connect(browse, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(checkChosen, &QPushButton::clicked, this,
            [this] { manager_.Check(editDatei_->text()); });
    // The text goes to the manager as typed, whether or not it was checked before; the same holds
    // for the folder fields of the next two pages.
    connect(activate, &QPushButton::clicked, this,
            [this] { manager_.Activate(editDatei_->text()); });

    // Builds the layout shared by the move and create pages: a folder field, its browse button and
    // one action button. The field comes back through the reference, so the member is set before
    // the caller connects the returned button, whose handler reads that member when clicked.
    const auto folderPage = [&](const char* name, QLineEdit*& field, const char* fieldName,
                                const char* browseName, const char* actionName,
                                const QString& caption) {
        QGridLayout* grid = page(name);
        field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(fieldName));
        QPushButton* folderBrowse = Button(browseName, QStringLiteral("..."));
        QPushButton* action = Button(actionName, caption);
        grid->addWidget(field, 0, 0);
        grid->addWidget(folderBrowse, 0, 1);
        grid->addWidget(action, 1, 0);
        grid->setRowStretch(2, 1);
        // The handler keeps its own copy of the pointer, so each browse button fills the field of
        // its own page: BtOrdnerNeu writes to editNeu_, not to editVerschieben_.
        QLineEdit* edit = field;
        connect(folderBrowse, &QPushButton::clicked, this, [this, edit] { ChooseFolder(edit); });
        return action;
    };
    QPushButton* move =
        folderPage("Verschieben", editVerschieben_, "EditOrdnerVerschieben", "BtOrdnerVerschieben",
                   "BtHierhinVerschieben", QStringLiteral("Hierhin verschieben"));
    connect(move, &QPushButton::clicked, this,
            [this] { manager_.MoveTo(editVerschieben_->text()); });
    QPushButton* create =
        folderPage("Neu", editNeu_, "EditOrdnerNeu", "BtOrdnerNeu", "BtLeereErstellen",
                   QStringLiteral("Leere Datenbank erstellen"));
    connect(create, &QPushButton::clicked, this, [this] { manager_.CreateNew(editNeu_->text()); });

    QGridLayout* backup = page("Backup");
    QPushButton* save = Button("BtDatensicherung", QStringLiteral("Datensicherung"));
    QPushButton* restore = Button("BtDatenruecksicherung", QStringLiteral("Datenrücksicherung"));
    QPushButton* empty = Button("BtDatenbankLeeren", QStringLiteral("Datenbank leeren"));
    backup->addWidget(save, 0, 0);
    backup->addWidget(restore, 1, 0);
    backup->addWidget(empty, 2, 0);
    backup->setRowStretch(3, 1);
    connect(save, &QPushButton::clicked, this, [this] { manager_.Upkeep().Backup(); });
    connect(restore, &QPushButton::clicked, this, [this] { manager_.Upkeep().Restore(); });
    connect(empty, &QPushButton::clicked, this, [this] { manager_.Upkeep().Empty(); });
    pages_->setCurrentIndex(0);
    resize(640, 320);
}

// Overwrites the three input fields as well as the label, so text typed but not yet used gives way
// to the manager's current path or folder. The file field gets the full path, the move and create
// fields the folder.
void DatabaseManagerWindow::Refresh() {
    labelPfad_->setText(manager_.CurrentPath());
    editDatei_->setText(manager_.CurrentPath());
    editVerschieben_->setText(manager_.CurrentFolder());
    editNeu_->setText(manager_.CurrentFolder());
}

// Only fills the field; nothing is opened until Prüfen or Aktivieren is pressed. An empty answer
// means no choice and leaves the old text.
void DatabaseManagerWindow::ChooseFile() {
    const QString path = context_.services.prompter.ChooseOpenFile(
        windowTitle(), context_.services.Text(u"FormdbManager", u"EditDatei_F"),
        editDatei_->text());
    if (!path.isEmpty())
        editDatei_->setText(path);
}

// Starts in the folder the field names. Cancelling the dialog gives an empty string, which must
// not wipe the field.
void DatabaseManagerWindow::ChooseFolder(QLineEdit* field) {
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), field->text());
    if (!folder.isEmpty())
        field->setText(folder);
}

// The close button, Escape and the window frame all end here, as accept, reject and closing a
// visible QDialog lead to done. closed_ is set before manager_.Close(), so a call that arrives
// during or after it only passes the result on and does not close the manager twice.
void DatabaseManagerWindow::done(int result) {
    if (!closed_) {
        closed_ = true;
        // The answer is kept until QDialog::done has hidden the dialog, so the new start does not
        // run behind a window that is still open.
        const bool restart = manager_.Close();
        QDialog::done(result);
        if (restart)
            context_.workspace.RunStartAgain();
        return;
    }
    QDialog::done(result);
}

}  // namespace quarin
