/*
 * Lists the log-in rows of the main database and edits them through table_. rows_ is a copy of the
 * table in grid order, so a grid row number is also the index into rows_. Selecting a row fills
 * the three edits, leaving an edit writes changes back, and after a change Reload fetches the rows
 * again. Passwords take a separate path through a panel that is hidden until asked for. Closing
 * the window posts what is still in the edits and then stores the log-in switch.
 */
#include "app/shell/login_table_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/shell/named_widgets.h"
#include "app/shell/window_context.h"
#include "base/services.h"
#include "db/db_error.h"
#include "shell/data_module.h"

namespace quarin {

// Main() is dereferenced here, so the main database must be open before this window is created.
LoginTableWindow::LoginTableWindow(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context), table_(*context.data.Main()) {
    setObjectName(QStringLiteral("FormAnmeldetab"));
    setWindowTitle(QStringLiteral("Anmeldung"));
    resize(520, 380);
    auto* layout = new QVBoxLayout(this);
    grid_ = Named(new QTableWidget(0, 3, this), "DBGrid1");
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Nachname")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setVisible(false);
    layout->addWidget(grid_);

    auto* fields = new QGridLayout;
    name_ = NamedEdit(this, "EditName", 30);
    firstName_ = NamedEdit(this, "EditVorname", 40);
    lastName_ = NamedEdit(this, "EditNachname", 40);
    fields->addWidget(NamedLabel(this, "LabelName", QStringLiteral("Anmeldename")), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(NamedLabel(this, "LabelVorname", QStringLiteral("Vorname")), 1, 0);
    fields->addWidget(firstName_, 1, 1);
    fields->addWidget(NamedLabel(this, "LabelNachname", QStringLiteral("Nachname")), 2, 0);
    fields->addWidget(lastName_, 2, 1);
    layout->addLayout(fields);

    passwordPanel_ = Named(new QWidget(this), "PanelPasswort");
    auto* passwordGrid = new QGridLayout(passwordPanel_);
    passwordGrid->setContentsMargins(0, 0, 0, 0);
    password_ = NamedEdit(passwordPanel_, "EditPasswort");
    repeat_ = NamedEdit(passwordPanel_, "EditWiederholung");
    password_->setEchoMode(QLineEdit::Password);
    repeat_->setEchoMode(QLineEdit::Password);
    passwordGrid->addWidget(NamedLabel(passwordPanel_, "LabelPasswort", QStringLiteral("Passwort")),
                            0, 0);
    passwordGrid->addWidget(password_, 0, 1);
    passwordGrid->addWidget(
        NamedLabel(passwordPanel_, "LabelWiederholung", QStringLiteral("Wiederholung")), 1, 0);
    passwordGrid->addWidget(repeat_, 1, 1);
    QPushButton* confirm =
        NamedButton(passwordPanel_, "BtPasswortOK", QStringLiteral("Übernehmen"));
    passwordGrid->addWidget(confirm, 1, 2);
    passwordPanel_->setVisible(false);
    layout->addWidget(passwordPanel_);

    enabled_ = NamedCheck(this, "CheckAnmeldung", QStringLiteral("Anmeldung aktivieren"));
    enabled_->setChecked(context_.data.LoginRequired());
    layout->addWidget(enabled_);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = NamedButton(this, "BtNeu", QStringLiteral("Neu"));
    QPushButton* remove = NamedButton(this, "BtLoeschen", QStringLiteral("Löschen"));
    QPushButton* newPassword = NamedButton(this, "BtPasswort", QStringLiteral("Passwort neu"));
    QPushButton* close = NamedButton(this, "BtClose", QStringLiteral("Schliessen"));
    QPushButton* help = NamedButton(this, "BtHelp", QStringLiteral("Hilfe"));
    connect(help, &QPushButton::clicked, this, [this] { context_.workspace.OpenHelpTopic(406); });
    for (QPushButton* b : {add, remove, newPassword})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &LoginTableWindow::BtNeuClick);
    connect(remove, &QPushButton::clicked, this, &LoginTableWindow::BtLoeschenClick);
    connect(newPassword, &QPushButton::clicked, this, &LoginTableWindow::BtPasswortClick);
    connect(confirm, &QPushButton::clicked, this, &LoginTableWindow::ConfirmPassword);
    connect(close, &QPushButton::clicked, this, &LoginTableWindow::accept);
    // textEdited reports typing but not setText, so putting the upper-case text back does not call
    // this handler again.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { name_->setText(text.toUpper()); });
    for (QLineEdit* edit : {name_, firstName_, lastName_})
        connect(edit, &QLineEdit::editingFinished, this, &LoginTableWindow::PostEdits);
    // Moving between cells of one row must not refill the edits, since that would drop text not
    // yet posted.
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (row != previous)
                    ShowCurrent();
            });
    Reload(0);
}

QString LoginTableWindow::Text(QStringView key) const {
    return context_.services.Text(u"FormAnmeldetab", key);
}

int LoginTableWindow::RowCount() const {
    return static_cast<int>(rows_.size());
}

void LoginTableWindow::SelectRow(int row) {
    grid_->setCurrentCell(row, 0);
}

// Gives 0 when no row is selected; the callers take 0 as "nothing to work on".
std::int64_t LoginTableWindow::CurrentRowId() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].rowId : 0;
}

// Fetches the rows, rebuilds the grid and selects the row with the given id. The grid's signals
// are blocked meanwhile, because changing the row count or the current cell would call ShowCurrent
// on a half-filled grid; it is called once at the end instead.
void LoginTableWindow::Reload(std::int64_t selectRowId) {
    rows_ = table_.Rows();
    const QSignalBlocker quiet(grid_);
    grid_->setRowCount(RowCount());
    // The first row is the fallback when the id is not found, and -1 means no selection in an
    // empty table. With ids 3, 7 and 9, asking for 7 selects row 1 and asking for 0 selects row 0.
    int select = rows_.empty() ? -1 : 0;
    for (int i = 0; i < RowCount(); ++i) {
        const LoginRow& row = rows_[static_cast<std::size_t>(i)];
        grid_->setItem(i, 0, new QTableWidgetItem(row.name));
        grid_->setItem(i, 1, new QTableWidgetItem(row.firstName));
        grid_->setItem(i, 2, new QTableWidgetItem(row.lastName));
        if (row.rowId == selectRowId)
            select = i;
    }
    grid_->setCurrentCell(select, 0);
    ShowCurrent();
}

void LoginTableWindow::ShowCurrent() {
    const int row = grid_->currentRow();
    const bool any = row >= 0 && row < RowCount();
    for (QLineEdit* edit : {name_, firstName_, lastName_}) {
        // Disabling an edit that has the focus can make it emit editingFinished, which would run
        // PostEdits while the fields are being refilled.
        const QSignalBlocker quiet(edit);
        edit->setEnabled(any);
        edit->clear();
    }
    if (!any)
        return;
    const LoginRow& current = rows_[static_cast<std::size_t>(row)];
    name_->setText(current.name);
    firstName_->setText(current.firstName);
    lastName_->setText(current.lastName);
}

void LoginTableWindow::PostEdits() {
    const std::int64_t id = CurrentRowId();
    if (id == 0)
        return;
    const LoginRow& current = rows_[static_cast<std::size_t>(grid_->currentRow())];
    // Without this check, merely leaving a field would write to the database and reload the grid.
    // The name is compared trimmed and in upper case: " anna " equals a stored "ANNA" and is not
    // posted for that difference alone.
    if (current.name == name_->text().trimmed().toUpper() &&
        current.firstName == firstName_->text() && current.lastName == lastName_->text())
        return;
    try {
        table_.SetNames(id, name_->text(), firstName_->text(), lastName_->text());
        Reload(id);
    } catch (const db::DbError& error) {
        // When SetNames fails, Reload is skipped, so the typed text stays in the edits and can be
        // corrected.
        context_.services.prompter.ShowError(error.Message());
    }
}

void LoginTableWindow::BtNeuClick() {
    // Pending edits are posted first, because the Reload below refills the fields from the
    // database. The id from AddRow then makes the new row the selected one.
    PostEdits();
    try {
        Reload(table_.AddRow());
        name_->setFocus();
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
}

void LoginTableWindow::BtLoeschenClick() {
    const std::int64_t id = CurrentRowId();
    // Without a selected row the question is not asked at all.
    if (id == 0 || !context_.services.prompter.AskYesNo(Text(u"@EINTRAGLOESCHEN")))
        return;
    try {
        table_.RemoveRow(id);
        Reload(0);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
}

void LoginTableWindow::BtPasswortClick() {
    if (CurrentRowId() == 0)
        return;
    password_->clear();
    repeat_->clear();
    passwordPanel_->setVisible(true);
    password_->setFocus();
}

void LoginTableWindow::ConfirmPassword() {
    const std::int64_t id = CurrentRowId();
    try {
        // A false result is reported as information and not as an error; the row list is reloaded
        // in either case.
        if (id != 0 && !table_.SetPassword(id, password_->text(), repeat_->text()))
            context_.services.prompter.ShowInfo(Text(u"@PASSWORTGLEICH"));
        Reload(id);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
    // Reached after success, a false result and a DbError alike, so the typed password does not
    // stay in the hidden fields.
    password_->clear();
    repeat_->clear();
    passwordPanel_->setVisible(false);
}

// accept() and reject() both end here, so the button, Esc and the window's close box save in the
// same way. Edits are posted first, so that a name typed last is in the table when the switch is
// stored.
void LoginTableWindow::done(int result) {
    PostEdits();
    try {
        // StoreLoginSwitch returns the state that holds afterwards, which may differ from the one
        // asked for, and the check box follows it. An error is shown, but the window still closes.
        enabled_->setChecked(table_.StoreLoginSwitch(enabled_->isChecked()));
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
    QDialog::done(result);
}

}  // namespace quarin
