#pragma once

#include <QString>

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

// Empties `Kundenin` and `MessIn`: every read-out and file import starts
// with transfer tables of its own.
void EmptyTransferTables(db::Connection& database);

// The measurement's `TID`: the transfer batch (five digits), "/", and the
// running number within that batch (four digits), as in "00012/0003".
QString TransferId(int batch, int running);

}  // namespace quarin::records
