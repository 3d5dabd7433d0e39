#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "base/services.h"
#include "records/stored_measurement.h"

namespace quarin::db {
class Connection;
}

namespace quarin::records {

// The installation a measurement refers to by the instrument's customer and
// installation number.
struct InstallationKey {
    QString customerNumber;
    QString installationNumber;
};

struct StoreRequest {
    // The instrument customer index for the transfer table `MessIn`.
    std::optional<int> messInId;
    std::optional<InstallationKey> installation;
    // KNDAUTO: take the address texts and the AID from the master data.
    bool takeMasterAddress = true;
};

// Writes measurements into the main database. The read-out uses it now, the
// file imports later: each measurement is one unit of work (its MID, its
// `messung` row, its value rows, its `MessIn` row and its installation's
// dates), so a failure never leaves half a measurement behind.
class MeasurementStore {
public:
    explicit MeasurementStore(db::Connection& mainDatabase) : db_(mainDatabase) {}

    bool Exists(const QString& messnr) const;

    // Draws the MID, links the installation and writes everything; returns
    // the MID. Raises db::DbError, with nothing stored, when the database
    // refuses any part.
    std::int64_t Store(StoredMeasurement& measurement, const StoreRequest& request);

    // Writes what a decoding again changed: the row's name, format version,
    // comment and curve, its value rows and its raw record (now marked
    // decoded). Raises db::DbError, with nothing changed, on any failure.
    void StoreDecodedAgain(const StoredMeasurement& measurement);

    // Reads a stored measurement back (for "show" and the tests); nullopt for
    // an unknown MID.
    std::optional<StoredMeasurement> Load(std::int64_t mid) const;

private:
    void LinkInstallation(StoredMeasurement& measurement, const InstallationKey& key,
                          bool takeMasterAddress);

    db::Connection& db_;
};

// The question about measurements already in the database, asked at most
// once per session; its answer holds for the rest of the session.
class DuplicateGate {
public:
    // Whether a measurement with this Messnr should be stored. Logs
    // "Messung <Messnr> nicht übernommen" for one that is skipped.
    bool Admit(const QString& messnr, const MeasurementStore& store, const Services& services);
    // The same, for a Messnr whose presence the caller knows (a sink that
    // also counts the measurements still waiting to be committed).
    bool Admit(const QString& messnr, bool known, const Services& services);
    void Reset() {
        asked_ = false;
        reimport_ = false;
    }
    // Answers the question without asking (the CLI's --yes / --no).
    void Preset(bool reimport) {
        asked_ = true;
        reimport_ = reimport;
    }

private:
    bool asked_ = false;
    bool reimport_ = false;
};

// The next due date: `months` after `date`, on the same day of the month;
// invalid when that day does not exist in the target month.
QDate AddMonthsExact(const QDate& date, int months);

}  // namespace quarin::records
