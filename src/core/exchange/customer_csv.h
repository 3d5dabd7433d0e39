#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/services.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"

namespace quarin::db {
class Connection;
}

namespace quarin::exchange {

struct CustomerExportOptions {
    QChar separator = u';';
    bool quotes = false;
    bool header = false;
};

// Every customer in `KID` order with each of its installations in `AID`
// order, one line per installation; a customer without installations gets
// one line with empty installation columns, so an export and a re-import
// lose nobody. Empty when the progress was cancelled.
struct CustomerExport {
    CsvWriter writer;
    int customers = 0;
    bool cancelled = false;
};
CustomerExport ExportCustomers(db::Connection& mainDatabase, const CustomerExportOptions& options,
                               Progress& progress, const QString& progressTitle);

struct CustomerImportOptions {
    bool header = false;      // "Kopfzeile verwenden": line 0 names the columns
    bool emptyFirst = false;  // "Vor Import leeren", already confirmed by the user
};

struct CustomerImportResult {
    int newCustomers = 0;
    int updatedCustomers = 0;
    int newInstallations = 0;
    int updatedInstallations = 0;
    int mappedColumns = 0;
    int unmappedColumns = 0;
    bool ok = true;
    QString error;  // names the line, the column and the field when !ok
};

// Customers and installations from a loaded reader into the main database,
// as one unit of work: a failure leaves the database as it was before. A
// customer is found by its number, an installation by customer and
// installation number; what is not found is added with the next ids. Empty
// numeric fields stay without a value.
CustomerImportResult ImportCustomers(db::Connection& mainDatabase, CsvReader& reader,
                                     const CustomerImportOptions& options, Progress& progress,
                                     const QString& progressTitle);

// "Kunden.csv" for the cloud service: the given installations in that order,
// with their customers' addresses, ";" separated.
struct CloudExportResult {
    int installations = 0;
    QString path;
    bool ok = false;
};
CloudExportResult ExportToCloud(db::Connection& mainDatabase,
                                const std::vector<std::int64_t>& installationIds,
                                const QString& folder, Progress& progress,
                                const QString& progressTitle);

// The import's four count lines for the log: text padded to 30, count in 6.
QStringList ImportSummaryLines(const Services& services, const CustomerImportResult& result);

}  // namespace quarin::exchange
