#pragma once

#include <QString>
#include <QStringList>

#include "records/numbering_rules.h"

namespace quarin {

struct GlobalConfig;
struct Services;
namespace db {
class Connection;
class Settings;
}  // namespace db

// What "Systemeinstellungen" edits.
struct SystemSettingsValues {
    bool customerNumbersNumeric = true;
    int customerDigits = 7;
    int installationDigits = 2;
    bool takeCustomerAddress = true;
};

SystemSettingsValues CurrentSystemSettings(const GlobalConfig& config);

// The instruments RQ110 and TD6 keep only two-digit installation numbers.
inline bool InstallationDigitsWarning(int installationDigits) {
    return installationDigits > 2;
}

// Takes the values (digit counts clamped to their ranges) into the
// configuration and writes "KNDNUM", "KNDSTELLEN", "ANLSTELLEN", "KNDAUTO".
// Raises DbError.
void ApplySystemSettings(GlobalConfig& config, db::Settings& settings,
                         const SystemSettingsValues& values);

struct RenumberResult {
    bool done = false;
    int installationsChanged = 0;
    int customersChanged = 0;
    // Numbers that two rows would share after the change: nothing was
    // changed. "Kundennr" for customers, "Kundennr/Anlagennr" for installations.
    QStringList collisions;
};

// "Nummern neu formatieren": every installation's customer and installation
// number, and every customer's number, rewritten by the numbering rules, in
// one transaction. When two customers (or two installations of a customer)
// would end up with the same number, nothing is changed. Measurements keep
// their recorded numbers. Raises DbError (rolled back).
RenumberResult RenumberCustomersAndInstallations(db::Connection& main,
                                                 const records::NumberingRules& rules,
                                                 const Services& services);

}  // namespace quarin
