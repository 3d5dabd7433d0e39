#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "records/decoder_registry.h"

namespace quarin {

class InstrumentLink;
struct GlobalConfig;

namespace db {
class Connection;
}

// The settings a read-out follows, taken from the configuration record by
// the caller.
struct ReadOutOptions {
    bool customerNumbersNumeric = true;  // KNDNUM
    int customerNumberDigits = 7;        // KNDSTELLEN
    int installationNumberDigits = 2;    // ANLSTELLEN
    bool takeCustomerAddress = true;     // KNDAUTO
    bool showTransferLog = false;
    // The answer to "already stored, read again?" given in advance; unset:
    // the question is asked (once per read-out).
    std::optional<bool> reimportExisting;
    // The decoders this read-out has (tests play an older version with fewer).
    records::DecoderLookup findDecoder = &records::FindDecoder;
    // Measurements are committed on a worker thread with its own connection
    // while the link reads the next; off, on the caller's connection.
    bool storeOnWorker = true;

    static ReadOutOptions FromConfig(const GlobalConfig& config);
};

// One line per instrument record, as the read-out goes.
struct ReadOutLine {
    int recordIndex = 0;
    QString messnr;
    int kind = 0;
    QString name;
    std::int64_t mid = 0;  // 0 when the record was not stored
    bool decoded = true;   // false: stored with its raw record only, no decoder for its kind
    int ticket = 0;        // the sink's ticket while its commit is pending
};

struct ReadOutResult {
    int measurementCount = 0;  // records in the instrument
    int imported = 0;          // stored
    bool linkError = false;
};

// Copies every measurement of the connected instrument into the main
// database, with the customers, inspectors, fuels and checklists they refer
// to. Each measurement is one unit of work: one that broke off (the link
// failed while its record, customer or data blocks were read) is not kept,
// the transfer log says so, and the read-out ends with the transfer error,
// so the next read-out reads it again. `onRecord` sees the records in their
// order, each once its measurement is committed or given up; the read-out
// returns only when every measurement it handed over is settled.
ReadOutResult ReadOut(InstrumentLink& link, db::Connection& mainDatabase,
                      const ReadOutOptions& options,
                      const std::function<void(const ReadOutLine&)>& onRecord = {});

// Copies the instrument's inspectors into `Pruefer` (those not already
// there). Returns the number added, or nullopt when the exchange failed
// (reported as a communication error, never as success).
std::optional<int> FetchInspectors(InstrumentLink& link, db::Connection& mainDatabase);

}  // namespace quarin
