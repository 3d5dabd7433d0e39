/*
 * Edits the numbering and address settings and can renumber the stored records. SetValues fills
 * the widgets from the configuration, Values reads them back, and TakeValues applies them to the
 * configuration and the main database. Both OK and Renumber go through TakeValues and stop if it
 * fails. The main database must be open for as long as the dialog is used.
 */
#include "app/shell/system_settings_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/shell/named_widgets.h"
#include "app/shell/window_context.h"
#include "base/services.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "shell/numbering_config.h"
#include "shell/stored_settings.h"

namespace quarin {

SystemSettingsWindow::SystemSettingsWindow(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("Formsysini"));
    setWindowTitle(QStringLiteral("Systemeinstellungen"));
    auto* layout = new QVBoxLayout(this);

    auto* customers = Named(new QGroupBox(QStringLiteral("Kundennummern"), this), "GroupKunden");
    auto* customerGrid = new QGridLayout(customers);
    numeric_ = NamedCheck(customers, "CheckNumerisch", QStringLiteral("Numerisch"));
    customerDigits_ = Named(new QSpinBox(customers), "SpinKndStellen");
    // The range is set before SetValues runs. QSpinBox pulls a value outside it to the nearest
    // limit, so Values stays within the limits, but a stored value outside them is replaced at the
    // next save.
    customerDigits_->setRange(kCustomerDigitsMin, kCustomerDigitsMax);
    customerGrid->addWidget(numeric_, 0, 0, 1, 2);
    customerGrid->addWidget(NamedLabel(customers, "LabelKndStellen", QStringLiteral("Stellenzahl")),
                            1, 0);
    customerGrid->addWidget(customerDigits_, 1, 1);
    layout->addWidget(customers);

    auto* installations =
        Named(new QGroupBox(QStringLiteral("Anlagennummern"), this), "GroupAnlagen");
    auto* installationGrid = new QGridLayout(installations);
    installationDigits_ = Named(new QSpinBox(installations), "SpinAnlStellen");
    installationDigits_->setRange(kInstallationDigitsMin, kInstallationDigitsMax);
    installationGrid->addWidget(
        NamedLabel(installations, "LabelAnlStellen", QStringLiteral("Stellenzahl")), 0, 0);
    installationGrid->addWidget(installationDigits_, 0, 1);
    warning_ = NamedLabel(installations, "LabelWarnung",
                          QStringLiteral("ACHTUNG! \nDie Meßgeräte RQ110 und TD6/TD6Plus können "
                                         "\nnur 2-stellige Anlagennummern verwalten."));
    warning_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    installationGrid->addWidget(warning_, 1, 0, 1, 2);
    layout->addWidget(installations);

    takeAddress_ =
        NamedCheck(this, "CheckKndAuto", QStringLiteral("Kundenadresse aus Stammdaten übernehmen"));
    layout->addWidget(takeAddress_);
    QPushButton* renumber =
        NamedButton(this, "BtNeuFormat", QStringLiteral("Nummern neu formatieren"));
    layout->addWidget(renumber);
    QPushButton* help = nullptr;
    // The call receives the address of the help pointer, so the connection to that button can only
    // be made after it.
    const auto [ok, cancel] = AddOkCancelRow(this, layout, &help);
    connect(help, &QPushButton::clicked, this, [this] { context_.workspace.OpenHelpTopic(405); });

    connect(installationDigits_, &QSpinBox::valueChanged, this,
            [this](int digits) { warning_->setVisible(InstallationDigitsWarning(digits)); });
    connect(renumber, &QPushButton::clicked, this, &SystemSettingsWindow::Renumber);
    connect(ok, &QPushButton::clicked, this, &SystemSettingsWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &SystemSettingsWindow::reject);
    // Comes last, because it needs all the input widgets and the warning label to exist.
    SetValues(CurrentSystemSettings(context_.config));
}

QString SystemSettingsWindow::Text(QStringView key) const {
    return context_.services.Text(u"Formsysini", key);
}

SystemSettingsValues SystemSettingsWindow::Values() const {
    // Filled by position, so the order must match the struct; the two digit counts are both
    // integers and could be swapped unnoticed.
    return {numeric_->isChecked(), customerDigits_->value(), installationDigits_->value(),
            takeAddress_->isChecked()};
}

void SystemSettingsWindow::SetValues(const SystemSettingsValues& values) {
    numeric_->setChecked(values.customerNumbersNumeric);
    customerDigits_->setValue(values.customerDigits);
    installationDigits_->setValue(values.installationDigits);
    takeAddress_->setChecked(values.takeCustomerAddress);
    // Set here as well, because valueChanged stays silent when the new value equals the one
    // already in the box.
    warning_->setVisible(InstallationDigitsWarning(installationDigits_->value()));
}

bool SystemSettingsWindow::WarningShown() const {
    // Asks for the label's own state, so the answer also holds before the dialog is on screen.
    return !warning_->isHidden();
}

// Returns true only if the values were applied without a database error; an error is shown here,
// so callers need not report it again.
bool SystemSettingsWindow::TakeValues() {
    try {
        db::Settings settings(context_.data.Main());
        ApplySystemSettings(context_.config, settings, Values());
        return true;
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
        return false;
    }
}

void SystemSettingsWindow::accept() {
    // On failure the dialog stays open with the entries kept, so the user can try again or cancel.
    if (TakeValues())
        QDialog::accept();
}

void SystemSettingsWindow::Renumber() {
    // A No skips TakeValues, so nothing is saved. After a Yes the values are saved before the
    // renumbering, and a later Cancel of the dialog does not take them back.
    if (!context_.services.prompter.AskYesNo(Text(u"@NUMMERNFORMAT")) || !TakeValues())
        return;
    try {
        // The rules are built from the configuration that TakeValues has just updated, so the
        // numbers follow what the dialog shows.
        const RenumberResult result = RenumberCustomersAndInstallations(
            *context_.data.Main(), records::NumberingRules(NumberingOf(context_.config)),
            context_.services);
        // An undone run is reported with the colliding numbers on a second line: collisions 007
        // and 012 appear as "007, 012". A successful run gives no message here.
        if (!result.done)
            context_.services.prompter.ShowError(Text(u"@NUMMERDOPPELT") + u'\n' +
                                                 result.collisions.join(QStringLiteral(", ")));
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
    }
}

}  // namespace quarin
