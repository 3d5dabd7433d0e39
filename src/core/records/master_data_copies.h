#pragma once

#include <QDate>
#include <QStringView>
#include <optional>
#include <vector>

#include "records/measurement_copy_fields.h"
#include "records/stored_measurement.h"

#include "db/record.h"

namespace quarin::db {
class Table;
}  // namespace quarin::db

// The measurement's copies of master data and the installation's dates after
// a measurement: one rule for the read-out, the imports and the views.
namespace quarin::records {

// The customer, installation, boiler and burner fields of an installation and
// its customer, in the shape a measurement keeps them and the instrument's
// customer memory holds them. Without a customer row the customer fields are
// left empty. The inspector fields are not touched.
void CopyMasterData(const std::optional<db::Record>& customer, const db::Record& installation,
                    MeasurementCopies& copies);

// Writes every copy field into a `messung` record.
void SetCopyFields(const MeasurementCopies& copies, db::Record& messung);
// The copies a `messung` record holds.
MeasurementCopies ReadCopyFields(const db::Record& messung);

// A measurement on `day` moves the installation's last measurement forward
// (never back: a measurement read late must not undo a newer one) and its
// next due date to `day` plus the installation's interval, when that is
// later than the stored date and exists (31 March + 1 month does not).
void UpdateInstallationDates(db::Table& anlagen, const db::Record& installation, const QDate& day);

}  // namespace quarin::records
