/*
 * Turns a list of measurement ids into one CSV file. ExportMeasurements loads the measurements one
 * by one, splits their values into parallel label and value lists and passes these to Add, which
 * puts a header line in front whenever the labels change. The lines gather in memory and reach the
 * disk in the single SaveFile call at the end.
 */
#include "views/measurement_export.h"

#include "base/date_time_text.h"

namespace quarin::views {

void MeasurementExport::Line(const QStringList& fields) {
    for (const QString& field : fields)
        writer_.AddText(field);
    writer_.EndLine();
}

void MeasurementExport::Add(const QDateTime& zeit, const QStringList& labels,
                            const QStringList& values) {
    // Without first_, a first measurement with no values would equal the still empty
    // previousLabels_ and get no header line.
    if (first_ || labels != previousLabels_)
        Line(QStringList{timeHeading_} + labels);
    first_ = false;
    previousLabels_ = labels;
    Line(QStringList{DisplayDateTime(zeit)} + values);
}

}  // namespace quarin::views

#include "records/measurement_store.h"

namespace quarin::views {

bool ExportMeasurements(db::Connection& database, const std::vector<std::int64_t>& mids,
                        const QString& path, const Services& services) {
    MeasurementExport out(services.Text(u"FrameMess", u"@ZEIT"));
    const records::MeasurementStore store(database);
    services.progress.StartProgress(QStringLiteral("Export"), true);
    services.progress.ProgressTotal(static_cast<int>(mids.size()));
    for (std::int64_t mid : mids) {
        if (services.progress.ProgressCancelled())
            break;
        services.progress.ProgressPosition(-1);
        const std::optional<records::StoredMeasurement> m = store.Load(mid);
        // An id that no longer loads is skipped without a line and does not make the export fail.
        if (!m)
            continue;
        QStringList labels;
        QStringList values;
        for (const records::ValueRow& value : m->ValuesByNr()) {
            labels << value.Bezeichnung;
            values << value.Wert;
        }
        out.Add(m->row.Zeit, labels, values);
    }
    services.progress.CloseProgress();
    return out.SaveFile(path);
}

}  // namespace quarin::views
