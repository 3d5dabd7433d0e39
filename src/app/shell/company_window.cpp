/*
 * Lets the user edit the company data in a dialog. The constructor reads the stored record and
 * fills the fields, Values gathers them again, and accept writes them through the main database
 * connection. Both OK and Cancel end in done, which reloads the print data. The stored print flag
 * is kept beside the check box because the box alone can't show that the database holds no value.
 */
#include "app/shell/company_window.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/shell/named_widgets.h"
#include "app/shell/window_context.h"
#include "base/services.h"
#include "db/db_error.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin {
namespace {

const QString kGroup = QStringLiteral("FormFirma");
const QString kLogoFolder = QStringLiteral("LogoFolder");

}  // namespace

CompanyWindow::CompanyWindow(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("FormFirma"));
    setWindowTitle(QStringLiteral("Firmendaten"));
    // Read before any widget is built, so a database error leaves the constructor at once. The
    // main connection must already exist, since it is dereferenced here.
    const CompanyData stored = OpenCompanyData(*context_.data.Main());
    // Values needs this original state later to tell a missing flag from a stored false; both show
    // as an unticked box.
    printStored_ = stored.Drucken;

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    name1_ = NamedEdit(this, "EditName1", 40);
    name2_ = NamedEdit(this, "EditName2", 40);
    street_ = NamedEdit(this, "EditStrasse", 40);
    postcode_ = NamedEdit(this, "EditPlz", 10);
    town_ = NamedEdit(this, "EditOrt", 40);
    phone_ = NamedEdit(this, "EditTel", 20);
    fax_ = NamedEdit(this, "EditFax", 20);
    email_ = NamedEdit(this, "EditEmail", 100);
    logo_ = NamedEdit(this, "EditLogo", 255);
    // The counter moves on with the last widget of each line. Postcode and town share a line, so
    // only the town advances it.
    int row = 0;
    grid->addWidget(NamedLabel(this, "LabelFirma", QStringLiteral("Firma")), row, 0);
    grid->addWidget(name1_, row++, 1, 1, 2);
    grid->addWidget(name2_, row++, 1, 1, 2);
    grid->addWidget(NamedLabel(this, "LabelStrasse", QStringLiteral("Straße")), row, 0);
    grid->addWidget(street_, row++, 1, 1, 2);
    grid->addWidget(NamedLabel(this, "LabelPlzOrt", QStringLiteral("PLZ / Ort")), row, 0);
    grid->addWidget(postcode_, row, 1);
    grid->addWidget(town_, row++, 2);
    grid->addWidget(NamedLabel(this, "LabelTel", QStringLiteral("Telefon")), row, 0);
    grid->addWidget(phone_, row++, 1, 1, 2);
    grid->addWidget(NamedLabel(this, "LabelFax", QStringLiteral("Fax")), row, 0);
    grid->addWidget(fax_, row++, 1, 1, 2);
    grid->addWidget(NamedLabel(this, "LabelEmail", QStringLiteral("E-Mail")), row, 0);
    grid->addWidget(email_, row++, 1, 1, 2);
    grid->addWidget(NamedLabel(this, "LabelLogo", QStringLiteral("Logo")), row, 0);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logo_);
    QPushButton* chooseLogo = NamedButton(this, "BtLogo", QStringLiteral("Logo wählen ..."));
    logoRow->addWidget(chooseLogo);
    grid->addLayout(logoRow, row++, 1, 1, 2);
    // Only the third column takes spare width: the town field grows while the postcode keeps its
    // size, and the fields spanning both columns grow along.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    print_ =
        NamedCheck(this, "CheckDrucken", QStringLiteral("Firmendaten auf Messprotokoll drucken"));
    layout->addWidget(print_);
    QPushButton* help = nullptr;
    // The helper hands back the help button through the pointer, which must be set before the
    // connect below uses it.
    const auto [ok, cancel] = AddOkCancelRow(this, layout, &help);
    connect(help, &QPushButton::clicked, this, [this] { context_.workspace.OpenHelpTopic(403); });

    name1_->setText(stored.Name1);
    name2_->setText(stored.Name2);
    street_->setText(stored.Strasse);
    postcode_->setText(stored.Plz);
    town_->setText(stored.Ort);
    phone_->setText(stored.Tel);
    fax_->setText(stored.Fax);
    email_->setText(stored.Email);
    logo_->setText(stored.LogoFile);
    print_->setChecked(stored.Drucken.value_or(false));

    connect(chooseLogo, &QPushButton::clicked, this, &CompanyWindow::ChooseLogo);
    connect(ok, &QPushButton::clicked, this, &CompanyWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &CompanyWindow::reject);
}

CompanyData CompanyWindow::Values() const {
    // The values are passed by position, with e-mail before fax, unlike the order on screen. Both
    // are texts, so the compiler would not notice a swap. The flag starts as stored and is
    // replaced below: a stored true with the box unticked gives false, while no stored value with
    // the box unticked stays without one.
    CompanyData out{name1_->text(), name2_->text(), street_->text(), postcode_->text(),
                    town_->text(),  phone_->text(), email_->text(),  fax_->text(),
                    logo_->text(),  printStored_};
    // An untouched NULL stays NULL; a click makes it a value.
    if (printStored_.has_value() || print_->isChecked())
        out.Drucken = print_->isChecked();
    return out;
}

// Only fills the text field; the database sees the new path when OK is pressed. The dialog starts
// in the folder of the last choice, or in the data folder if none is remembered.
void CompanyWindow::ChooseLogo() {
    UserSettings& settings = UserSettings::Instance();
    QString folder = settings.Value(kGroup, kLogoFolder).toString();
    if (folder.isEmpty())
        folder = context_.config.DataFolder;
    const QString path = context_.services.prompter.ChooseOpenFile(
        windowTitle(),
        context_.services.Text(u"FormFirma", u"@FILTERBILDER") +
            QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.svg)"),
        folder);
    // An empty path means nothing was chosen, so the field and the remembered folder stay as they
    // are.
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    // Stored at once in the user settings, so the folder is remembered even if the window is then
    // cancelled.
    settings.SetValue(kGroup, kLogoFolder, chosen.absolutePath());
    logo_->setText(chosen.absoluteFilePath());
}

// On a database error the message is shown and the base accept is skipped, which keeps the window
// open with the input intact.
void CompanyWindow::accept() {
    try {
        SaveCompanyData(*context_.data.Main(), Values());
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
        return;
    }
    QDialog::accept();
}

// QDialog calls this for accept and reject alike, so the print data is reloaded after Cancel too.
// After OK the save has already finished, and the reload reads the new values.
void CompanyWindow::done(int result) {
    QDialog::done(result);
    context_.data.LoadCompanyPrintData();
}

}  // namespace quarin
