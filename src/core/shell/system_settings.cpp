/*
 * Moves the system settings between the configuration, the editing window's values and the
 * settings table, and rewrites stored customer and installation numbers by the numbering rules.
 * The renumbering works in two passes: the first reads both tables and computes the new numbers in
 * memory as Change entries, the second writes the changed rows in one transaction. Between them
 * the old and new keys are compared, and any collision reported ends the call before a row is
 * written. The rules come in as a parameter, so the caller must build them from the settings that
 * are to apply.
 */
#include "shell/system_settings.h"

#include <QHash>
#include <algorithm>

#include "base/services.h"
#include "db/record.h"
#include "db/settings.h"
#include "db/table.h"
#include "db/transaction.h"
#include "shell/global_config.h"
#include "shell/stored_settings.h"

namespace quarin {
namespace {

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// One row with the numbers it is to get, worked out in the first pass and written in the second.
// For a customer row installation stays empty; changed is false when the rules leave the numbers
// as they are, and such rows are not updated.
struct Change {
    db::Record row;
    QString customer;
    QString installation;
    bool changed = false;
};

// Closes the progress window however the renumbering ends.
class ProgressScope {
public:
    ProgressScope(Progress& progress, const QString& title) : progress_(progress) {
        progress_.StartProgress(title, false);
    }
    ~ProgressScope() { progress_.CloseProgress(); }
    // A copy's destructor would close the window a second time.
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    Progress& progress_;
};

// The keys that more than one row would share, empty keys left out.
QStringList SharedKeys(const std::vector<QString>& keys) {
    QHash<QString, int> count;
    QStringList shared;
    for (const QString& key : keys) {
        // The key is noted when its count reaches 2, so a number on three rows is still listed
        // once.
        if (!key.isEmpty() && ++count[key] == 2)
            shared << key;
    }
    return shared;
}

// Shared numbers the renumbering would make; rows that shared a number
// before are not its doing and do not stop it.
QStringList NewCollisions(const std::vector<QString>& before, const std::vector<QString>& after) {
    const QStringList old = SharedKeys(before);
    QStringList made;
    for (const QString& key : SharedKeys(after)) {
        if (!old.contains(key))
            made << key;
    }
    return made;
}

}  // namespace

SystemSettingsValues CurrentSystemSettings(const GlobalConfig& config) {
    return {config.CustomerNumbersNumeric, config.CustomerNumberDigits,
            config.InstallationNumberDigits, config.TakeCustomerAddress};
}

void ApplySystemSettings(GlobalConfig& config, db::Settings& settings,
                         const SystemSettingsValues& values) {
    config.CustomerNumbersNumeric = values.customerNumbersNumeric;
    config.CustomerNumberDigits =
        std::clamp(values.customerDigits, kCustomerDigitsMin, kCustomerDigitsMax);
    config.InstallationNumberDigits =
        std::clamp(values.installationDigits, kInstallationDigitsMin, kInstallationDigitsMax);
    config.TakeCustomerAddress = values.takeCustomerAddress;
    // Written from config and not from values, so the stored digit counts are the clamped ones: 20
    // customer digits are stored as "15".
    settings.WriteSetting(QStringLiteral("KNDNUM"), Flag(config.CustomerNumbersNumeric));
    settings.WriteSetting(QStringLiteral("KNDSTELLEN"),
                          QString::number(config.CustomerNumberDigits));
    settings.WriteSetting(QStringLiteral("ANLSTELLEN"),
                          QString::number(config.InstallationNumberDigits));
    settings.WriteSetting(QStringLiteral("KNDAUTO"), Flag(config.TakeCustomerAddress));
}

RenumberResult RenumberCustomersAndInstallations(db::Connection& main,
                                                 const records::NumberingRules& rules,
                                                 const Services& services) {
    RenumberResult out;
    // Made before the transaction and so destroyed after it: on an error the transaction ends
    // first, then the window closes.
    ProgressScope scope(services.progress, services.Text(u"Formsysini", u"@NUMMERNFORMATIEREN"));
    db::Table installations(main, u"Anlagen");
    db::Table customers(main, u"Kunden");

    // Work everything out first: a collision must leave every row as it was.
    std::vector<Change> installationChanges;
    std::vector<QString> installationKeys;
    std::vector<QString> oldInstallationKeys;
    for (db::Record& row : installations.All()) {
        // The row is moved into the Change, so from here on the numbers are read from c.row and
        // not from row.
        Change c{std::move(row), {}, {}, false};
        const QString customer = c.row.Text(u"Kundennr");
        const QString installation = c.row.Text(u"Anlagennr");
        c.customer = rules.NormaliseCustomerNumber(customer);
        c.installation = rules.NormaliseInstallationNumber(installation);
        c.changed = c.customer != customer || c.installation != installation;
        // The slash keeps the two parts apart: customer 12 with installation 3 gives 12/3,
        // customer 1 with installation 23 gives 1/23.
        installationKeys.push_back(c.customer + u'/' + c.installation);
        oldInstallationKeys.push_back(customer + u'/' + installation);
        installationChanges.push_back(std::move(c));
    }
    std::vector<Change> customerChanges;
    std::vector<QString> customerKeys;
    std::vector<QString> oldCustomerKeys;
    for (db::Record& row : customers.All()) {
        Change c{std::move(row), {}, {}, false};
        const QString customer = c.row.Text(u"Kundennr");
        c.customer = rules.NormaliseCustomerNumber(customer);
        c.changed = c.customer != customer;
        customerKeys.push_back(c.customer);
        oldCustomerKeys.push_back(customer);
        customerChanges.push_back(std::move(c));
    }
    out.collisions = NewCollisions(oldCustomerKeys, customerKeys) +
                     NewCollisions(oldInstallationKeys, installationKeys);
    // Nothing has been written yet, so there is nothing to roll back; done stays false and the
    // caller gets the list.
    if (!out.collisions.isEmpty())
        return out;

    db::Transaction unit(main);
    services.progress.ProgressText(services.Text(u"Formsysini", u"@ANLAGEN"));
    services.progress.ProgressTotal(static_cast<int>(installationChanges.size()));
    for (Change& c : installationChanges) {
        // Called before the skip, so unchanged rows count as well, matching a total that is the
        // number of all rows.
        services.progress.ProgressPosition(-1);
        if (!c.changed)
            continue;
        c.row.ClearAssigned();
        c.row.Set(u"Kundennr", c.customer);
        c.row.Set(u"Anlagennr", c.installation);
        installations.Update(c.row);
        ++out.installationsChanged;
    }
    services.progress.ProgressText(services.Text(u"Formsysini", u"@KUNDEN"));
    services.progress.ProgressTotal(static_cast<int>(customerChanges.size()));
    for (Change& c : customerChanges) {
        services.progress.ProgressPosition(-1);
        if (!c.changed)
            continue;
        c.row.ClearAssigned();
        c.row.Set(u"Kundennr", c.customer);
        customers.Update(c.row);
        ++out.customersChanged;
    }
    unit.Commit();
    // Set after the commit, so a DbError on the way never leaves a result that claims success.
    out.done = true;
    return out;
}

}  // namespace quarin
