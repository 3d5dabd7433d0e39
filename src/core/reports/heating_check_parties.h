#pragma once

#include <cstdint>

#include "reports/heating_check_report.h"

namespace quarin::db {
class Connection;
class Record;
}  // namespace quarin::db

namespace quarin::reports {

// The owner and site of the kind-15 form from the `Kunden` and `Anlagen`
// rows the customers window has selected.
HeatingCheckParties HeatingCheckPartiesOf(const db::Record& kunde, const db::Record& anlage);

// The parties as the customers window has them selected while it shows a
// measurement: the installation the measurement hangs under (its `AID`)
// and that installation's owner. A row that cannot be found prints empty,
// as the form does with every missing field. Raises db::DbError.
HeatingCheckParties LoadHeatingCheckParties(db::Connection& mainDatabase, std::int64_t aid);

}  // namespace quarin::reports
