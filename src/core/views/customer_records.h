#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "db/record.h"
#include "records/numbering_rules.h"
#include "views/view_context.h"

namespace quarin::db {
class Connection;
}

// Customers and installations as the customer view edits them: saving with
// the numbering rules, new rows, the automatic number, the name composer,
// the address copy and the demo data.
namespace quarin::views {

// Field name -> text as the edit fields show it.
using FieldTexts = std::map<QString, QString>;

// The texts of a row for its edit fields (dates "dd.MM.yyyy", time stamps
// "dd.MM.yyyy HH:mm", NULL empty).
FieldTexts EditTexts(const db::Record& row);

// Saves the edited texts of a customer (by KID) in one unit: texts are cut
// to their field width, numbers and dates read leniently, and `Kundennr`
// normalised. Returns the row as stored, so the window shows what was kept;
// nullopt for an unknown KID.
std::optional<db::Record> SaveCustomer(db::Connection& database,
                                       const records::NumberingRules& rules, std::int64_t kid,
                                       const FieldTexts& texts);
// The same for an installation (by AID): an unset `Mark` becomes false, the
// owner's `Kundennr` is taken over and `Anlagennr` normalised.
std::optional<db::Record> SaveInstallation(db::Connection& database,
                                           const records::NumberingRules& rules, std::int64_t aid,
                                           const FieldTexts& texts);

// "NEU" on the customer table: a customer with the next KID and the next
// free customer number. Returns its KID.
std::int64_t AppendCustomer(db::Connection& database, const records::NumberingRules& rules);
// "Auto": asks first when the customer has a number, then gives it the next
// free one. The new number, or nullopt when the user kept the old one.
std::optional<QString> AutoCustomerNumber(ViewContext& context,
                                          const records::NumberingRules& rules, std::int64_t kid);

// "NEU" on the customer's installations: the next AID, the customer's KID
// and number, and the next installation number that the customer does not
// use yet. Returns its AID; 0 for an unknown KID.
std::int64_t AppendInstallation(db::Connection& database, const records::NumberingRules& rules,
                                std::int64_t kid);
// "NEU" on the installations table: an installation without owner.
std::int64_t AppendUnownedInstallation(db::Connection& database);

// The name composer's text: the non-blank parts in order, blank-separated.
QString ComposeName(const QString& salutation, const QString& firstName, const QString& lastName);
// "Übernehmen": stores the parts and, when the composed text is not blank,
// puts it into `Name1` (asking first when that holds another name). The
// stored `Name1`.
QString ApplyComposedName(ViewContext& context, std::int64_t kid, const QString& salutation,
                          const QString& firstName, const QString& lastName);

// "Kundenadresse übernehmen": the owner's name, street, postcode, place and
// number into the installation. False without an owner.
bool CopyCustomerAddress(db::Connection& database, std::int64_t aid);

// "Demo anlegen": `count` customers numbered from 1001 with one
// installation each, in one unit.
void CreateDemoData(db::Connection& database, const records::NumberingRules& rules,
                    int count = 1000);

// Where a start customer ("/K", "/A") or an installation id puts the view.
struct CustomerPosition {
    std::int64_t kid = 0;
    std::int64_t aid = 0;  // 0: no installation chosen
};
// The customer by number (as given, else normalised) and its installation
// by number; nullopt for an unknown customer.
std::optional<CustomerPosition> FindCustomerPosition(db::Connection& database,
                                                     const records::NumberingRules& rules,
                                                     const QString& customerNr,
                                                     const QString& installationNr);
// The installation's owner and the installation; nullopt for an unknown AID.
std::optional<CustomerPosition> PositionOfInstallation(db::Connection& database, std::int64_t aid);

}  // namespace quarin::views
