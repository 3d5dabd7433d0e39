#include "views/measurement_export.h"

#include "base/date_time_text.h"

namespace quarin::views {

QString CsvField(const QString& field) {
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void MeasurementExport::Line(const QStringList& fields) {
    QStringList written;
    for (const QString& field : fields)
        written << CsvField(field);
    text_ += written.join(u';') + QStringLiteral("\r\n");
}

void MeasurementExport::Add(const QDateTime& zeit, const QStringList& labels,
                            const QStringList& values) {
    if (first_ || labels != previousLabels_)
        Line(QStringList{timeHeading_} + labels);
    first_ = false;
    previousLabels_ = labels;
    Line(QStringList{DisplayDateTime(zeit)} + values);
}

}  // namespace quarin::views
