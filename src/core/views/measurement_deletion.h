#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "views/view_context.h"

namespace quarin::db {
class Connection;
}

namespace quarin::views {

// Removes one measurement with everything that hangs on its MID: its value
// rows, its heating-check row, its transfer links (`MessIn`), its raw record,
// its `messung` row and then its picture files (found by the safe name of its `Messnr`).
// The rows go in one unit of work; false when the MID is unknown.
bool DeleteMeasurement(db::Connection& database, std::int64_t mid, const QString& picturesFolder);
// The rows alone, inside the caller's unit; the measurement's `Messnr` (for
// its pictures, to be deleted once the unit is kept), nullopt for an
// unknown MID.
std::optional<QString> DeleteMeasurementRows(db::Connection& database, std::int64_t mid);

// "Löschen": asks first, then deletes each measurement (by MID) as above.
// False when the user said No.
bool DeleteMeasurements(ViewContext& context, const std::vector<std::int64_t>& mids);

}  // namespace quarin::views
