#pragma once

#include "records/stored_measurement.h"

namespace quarin::db {
class Connection;
}

namespace quarin::records {

// Appends the `Kundenin` row of one customer a read-out or file import met:
// its id (the measurements' `MessIn` rows refer to it) and the customer,
// installation, boiler and burner fields. `shortLayout` marks a customer of
// an instrument's one-line format.
void WriteCustomerTransferRow(db::Connection& database, int id, const MeasurementCopies& c,
                              bool shortLayout);

}  // namespace quarin::records
