#pragma once

#include "reports/heating_check_report.h"

namespace quarin::db {
class Record;
}

namespace quarin::reports {

// The owner and site of the kind-15 form from the `Kunden` and `Anlagen`
// rows the customers window has selected.
HeatingCheckParties HeatingCheckPartiesOf(const db::Record& kunde, const db::Record& anlage);

}  // namespace quarin::reports
