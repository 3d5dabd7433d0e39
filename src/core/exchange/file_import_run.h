#pragma once

#include <QString>

#include "exchange/xml_measurement_import.h"
#include "records/measurement_sink.h"

namespace quarin::exchange {

// Texts taken from a measurement file are cut to the width of the fields
// they are stored in.
QString CutFileText(const QString& text);

// What every measurement-file import does around its own mapping: one
// transfer batch for the whole run, the measurements handed to one sink on
// the main database, the `Kundenin` rows they refer to, and the problems
// written to the transfer log and counted.
class FileImportRun {
public:
    FileImportRun(db::Connection& db, const Services& services, records::DuplicateGate& gate,
                  const FileImportOptions& options);

    void Report(const QString& message);
    // The outcomes of the measurements handed over, then a sink failure as
    // one more problem.
    FileImportReport Finish();

protected:
    // Draws the run's transfer batch.
    void StartBatch();
    // The `TID` of the measurement with running number `counter_`.
    QString CurrentTransferId() const;
    // Whether the measurement is to be stored; one already stored or handed
    // over is asked about once for the run.
    bool Admit(const QString& messnr);
    // How a file's measurement is stored: linked to the installation the
    // file names when it gives both customer and installation number, the
    // address texts from the master data as the option says.
    records::StoreRequest RequestFor(const records::MeasurementCopies& copies) const;
    // Appends a `Kundenin` row with the customer and installation fields of
    // `copies` (the inspector has no place there) in order with the
    // measurements; returns its id.
    int WriteTransferRow(const records::MeasurementCopies& copies);
    void TakeOutcomes();

    db::Connection& db_;
    const Services& services_;
    records::DuplicateGate& gate_;
    const FileImportOptions& options_;
    records::InlineMeasurementSink sink_;
    FileImportReport report_;
    int counter_ = 0;

private:
    int transferBatch_ = 0;
    int transferRows_ = 0;
};

}  // namespace quarin::exchange
