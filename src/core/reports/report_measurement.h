#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "records/stored_measurement.h"

namespace quarin::db {
class Connection;
}

namespace quarin::reports {

// What a report is made from: the measurement with its value rows (in Nr
// order) and the texts of every field of its `messung` row, which templates
// address by name ("M1.KNAME").
struct ReportMeasurement {
    records::StoredMeasurement measurement;
    std::vector<std::pair<QString, QString>> fields;

    // The text of a `messung` field, its name compared ignoring case.
    std::optional<QString> Field(QStringView name) const;
    const std::vector<records::ValueRow>& Values() const { return measurement.values; }
    // The value row with that Nr, else null.
    const records::ValueRow* Row(int nr) const;
};

// A measurement held in memory (a decoder's result, a test's fixture).
ReportMeasurement ReportMeasurementOf(const records::StoredMeasurement& measurement);

// A stored measurement; nullopt for an unknown MID. Raises db::DbError.
std::optional<ReportMeasurement> LoadReportMeasurement(db::Connection& mainDatabase,
                                                       std::int64_t mid);

}  // namespace quarin::reports
