#pragma once

#include <optional>

#include "db/record.h"
#include "records/stored_measurement.h"

namespace quarin::records {

// The customer, installation, boiler and burner fields of an installation and
// its customer, in the shape a measurement keeps them and the instrument's
// customer memory holds them. Without a customer row the customer fields are
// left empty. The inspector fields are not touched.
void CopyMasterData(const std::optional<db::Record>& customer, const db::Record& installation,
                    MeasurementCopies& copies);

}  // namespace quarin::records
