#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "exchange/csv_writer.h"

// The CSV export of the measurement list: one data line per measurement and
// a header line before the first measurement whose value labels differ from
// the previous one's.
namespace quarin::views {

class MeasurementExport {
public:
    // `timeHeading` is the translated "@ZEIT".
    explicit MeasurementExport(QString timeHeading) : timeHeading_(std::move(timeHeading)) {}

    void Add(const QDateTime& zeit, const QStringList& labels, const QStringList& values);
    // The lines so far, each ended by CR LF.
    QString Text() const { return writer_.Text(); }
    // Writes the lines as the CSV writer writes its files; false on failure.
    bool SaveFile(const QString& path) const { return writer_.SaveFile(path); }

private:
    void Line(const QStringList& fields);

    QString timeHeading_;
    QStringList previousLabels_;
    bool first_ = true;
    // Only a value holding the separator or a quote is quoted.
    exchange::CsvWriter writer_{u';', false};
};

}  // namespace quarin::views

#include <cstdint>
#include <vector>

#include "base/services.h"

namespace quarin::db {
class Connection;
}

namespace quarin::views {

// Writes the export of these measurements (by MID, in list order) to
// `path`, with the progress window titled "Export"; cancelling stops before
// the next measurement and keeps what was written. False when the file
// cannot be written.
bool ExportMeasurements(db::Connection& database, const std::vector<std::int64_t>& mids,
                        const QString& path, const Services& services);

}  // namespace quarin::views
