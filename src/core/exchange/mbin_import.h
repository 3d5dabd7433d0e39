#pragma once

#include <QStringList>

#include "exchange/xml_measurement_import.h"

namespace quarin::exchange {

// Imports cloud measurement files (".mbin" single files, any other extension
// a scrambled container) into the main database, in the given order: each
// measurement with its value rows, comment and pictures, its customer into
// `Kundenin` (emptied first, as `MessIn` is), linked to its installation when
// one is stored. `gate` asks once about measurements already stored; a
// declined one touches nothing. A file that cannot be read stops the import
// there with "Data error <code>": what came before stays, that measurement
// and the files after it are not stored. Processed files are moved into the
// import backup folder.
FileImportReport ImportMBinFiles(const QStringList& files, db::Connection& mainDatabase,
                                 const Services& services, records::DuplicateGate& gate,
                                 const FileImportOptions& options);

}  // namespace quarin::exchange
