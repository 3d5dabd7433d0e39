#pragma once

#include <cstdint>
#include <optional>

#include "records/heating_check_row.h"

namespace quarin::db {
class Connection;
class Record;
}  // namespace quarin::db

namespace quarin::records {

// Appends the `Hcheck` row of measurement `mid`, inside the caller's unit of
// work. Raises db::DbError when the database refuses it.
void WriteHeatingCheckRow(db::Connection& mainDatabase, std::int64_t mid,
                          const HeatingCheckRow& row);

// After a measurement was decoded again: the date and the scored fields of
// its `Hcheck` row are replaced (the row is added when it has none); what
// the technician entered later (recommendation, building data) stays.
void RewriteHeatingCheckScore(db::Connection& mainDatabase, std::int64_t mid,
                              const HeatingCheckRow& row);

// The scored fields of an `Hcheck` record, read and assigned by one field
// list (results, flags, points and sums).
HeatingCheckScore ScoreFromHcheck(const db::Record& hcheck);
void SetScoreFields(db::Record& hcheck, const HeatingCheckScore& score);

// The `Hcheck` row of measurement `mid`, if it has one.
std::optional<HeatingCheckRow> LoadHeatingCheckRow(db::Connection& mainDatabase, std::int64_t mid);

}  // namespace quarin::records
