/*
 * Builds the data a report is made from, either out of a measurement in memory or out of the
 * database. Both ways sort the value rows by Nr and fill a list of field names and texts, which
 * the lookups then search. In memory the list is put together by hand from the row's members; for
 * a stored measurement it follows the columns of the table.
 */
#include "reports/report_measurement.h"

#include "base/date_time_text.h"
#include "db/connection.h"
#include "db/table.h"
#include "records/measurement_copy_fields.h"
#include "records/measurement_store.h"

namespace quarin::reports {

// The first matching name wins. nullopt means the field does not exist, which differs from a field
// whose text is empty.
std::optional<QString> ReportMeasurement::Field(QStringView name) const {
    for (const auto& [field, text] : fields) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return text;
    }
    return std::nullopt;
}

// The pointer refers into this report's own values, so it must not outlive the report or a change
// to that vector.
const records::ValueRow* ReportMeasurement::Row(int nr) const {
    for (const records::ValueRow& row : measurement.values) {
        if (row.Nr == nr)
            return &row;
    }
    return nullptr;
}

ReportMeasurement ReportMeasurementOf(const records::StoredMeasurement& measurement) {
    ReportMeasurement report;
    report.measurement = measurement;
    report.measurement.values = measurement.ValuesByNr();
    const records::MeasurementRow& row = measurement.row;
    auto add = [&report](QStringView name, QString text) {
        report.fields.emplace_back(name.toString(), std::move(text));
    };
    // A missing AID becomes an empty text, not "0".
    add(u"AID", row.AID ? QString::number(*row.AID) : QString());
    add(u"MID", QString::number(row.MID));
    add(u"Messart", QString::number(row.Messart));
    add(u"Version", QString::number(row.Version));
    add(u"Bezeichnung", row.Bezeichnung);
    add(u"Zeit", StoredDateTime(row.Zeit));
    add(u"SerNr", row.SerNr);
    // Listed with an empty text so that a lookup finds the field instead of getting nullopt.
    add(u"Aufgabe", QString());
    add(u"Kommentar", row.Kommentar);
    add(u"Messnr", row.Messnr);
    add(u"TID", row.TID);
    add(u"Typname", row.Typname);
    add(u"tStrings", row.tStrings);
    for (const records::CopyField& copy : records::kCopyFields)
        add(copy.field, row.copies.*copy.member);
    return report;
}

std::optional<ReportMeasurement> LoadReportMeasurement(db::Connection& mainDatabase,
                                                       std::int64_t mid) {
    std::optional<records::StoredMeasurement> stored =
        records::MeasurementStore(mainDatabase).Load(mid);
    if (!stored)
        return std::nullopt;
    ReportMeasurement report;
    report.measurement = std::move(*stored);
    // Sorted from the report's own copy, because `stored` has just been moved from.
    report.measurement.values = report.measurement.ValuesByNr();
    db::Table messung(mainDatabase, u"messung");
    // The row is read again as a raw table record to get the text of each column. If it is not
    // found, the field list stays empty and Field() returns nullopt for every name.
    const std::optional<db::Record> row = messung.Find(messung.ByIndex(u"MID"), {db::Value(mid)});
    if (row) {
        const std::vector<db::FieldDef>& defs = messung.Def().Fields();
        for (std::size_t i = 0; i < defs.size(); ++i)
            report.fields.emplace_back(defs[i].name, row->At(static_cast<int>(i)).ToText());
    }
    return report;
}

}  // namespace quarin::reports
