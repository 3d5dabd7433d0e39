#pragma once

#include <QString>
#include <vector>

#include "base/services.h"
#include "records/measurement_sink.h"
#include "records/measurement_store.h"

namespace quarin::db {
class Connection;
}

namespace quarin::exchange {

struct FileImportOptions {
    // KNDAUTO: a linked installation's address texts replace the file's.
    bool takeCustomerAddress = true;
    // Cloud files: where their pictures go, and where a processed file is
    // moved (left in place when empty).
    QString picturesFolder;
    QString importBackupFolder;
};

// What one file import did.
struct FileImportReport {
    // One per measurement handed to the database, in file order.
    std::vector<records::SinkOutcome> stored;
    int errors = 0;  // problems written to the transfer log
    // Cloud files: how many were processed whole (and moved), and the
    // reader's code when one could not be read ("Data error <code>").
    int filesImported = 0;
    int dataError = 0;
    bool Failed() const { return errors > 0; }
};

// Imports a flue-gas measurement file (".xmlfg") into the main database:
// its measurements with their values, the customers and installations it
// names into `Kundenin` (emptied first, as `MessIn` is), each measurement
// linked to its installation when one is stored. `gate` asks about
// measurements already stored, once for all files sharing it. Problems go
// to the transfer log as "Error: ..." and are counted.
FileImportReport ImportXmlFile(const QString& path, db::Connection& mainDatabase,
                               const Services& services, records::DuplicateGate& gate,
                               const FileImportOptions& options);

}  // namespace quarin::exchange
