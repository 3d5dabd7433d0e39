#pragma once

#include <QString>

#include "exchange/xml_measurement_import.h"

namespace quarin::exchange {

enum class MeasurementFileKind { Xml, MbinSingle, MbinContainer };

// By extension, compared case-insensitively: ".xmlfg" is an analyser's XML
// file, ".mbin" one cloud file, anything else a cloud container.
MeasurementFileKind MeasurementFileKindOf(const QString& path);

// Imports one measurement file by its kind, as the instrument dialog and the
// command line both do.
FileImportReport ImportMeasurementFile(const QString& path, db::Connection& mainDatabase,
                                       const Services& services, records::DuplicateGate& gate,
                                       const FileImportOptions& options);

}  // namespace quarin::exchange
