#pragma once

#include <QString>
#include <optional>

#include "records/numbering_rules.h"

namespace quarin::db {
class Connection;
}

namespace quarin::records {

// The largest `Kundennr` of the main database in text order; nullopt with
// no customer.
std::optional<QString> LastCustomerNumber(db::Connection& mainDatabase);

// The "is this number taken" check of `Kunden`, for NextFreeCustomerNumber.
NumberInUse CustomerNumberInUse(db::Connection& mainDatabase);

// The next free customer number of the main database under the rules.
QString NextFreeCustomerNumber(db::Connection& mainDatabase, const NumberingRules& rules);

}  // namespace quarin::records
