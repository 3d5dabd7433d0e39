#include "exchange/measurement_file_import.h"

#include <QFileInfo>

namespace quarin::exchange {

MeasurementFileKind MeasurementFileKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(u"xmlfg", Qt::CaseInsensitive) == 0)
        return MeasurementFileKind::Xml;
    if (suffix.compare(u"mbin", Qt::CaseInsensitive) == 0)
        return MeasurementFileKind::MbinSingle;
    return MeasurementFileKind::MbinContainer;
}

FileImportReport ImportMeasurementFile(const QString& path, db::Connection& mainDatabase,
                                       const Services& services, records::DuplicateGate& gate,
                                       const FileImportOptions& options) {
    if (MeasurementFileKindOf(path) == MeasurementFileKind::Xml)
        return ImportXmlFile(path, mainDatabase, services, gate, options);
    // Cloud files have no reader in this version: said so, never taken for
    // an empty import.
    services.log.LogLine(QStringLiteral("Error: ") + path +
                         QStringLiteral(": cloud files cannot be imported by this version"));
    FileImportReport report;
    report.errors = 1;
    return report;
}

}  // namespace quarin::exchange
