/*
 * Routes one measurement file to its importer by the suffix of its name alone, without looking at
 * the content.
 */
#include "exchange/measurement_file_import.h"

#include <QFileInfo>

#include "exchange/mbin_import.h"

namespace quarin::exchange {

// The suffix is the text after the last dot, so "a.b.XMLFG" is Xml, while a name without a dot has
// an empty suffix and counts as a container.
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
    return ImportMBinFiles(QStringList{path}, mainDatabase, services, gate, options);
}

}  // namespace quarin::exchange
