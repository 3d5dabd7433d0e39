/*
 * Stores each measurement at once and keeps its outcome until it is collected. A failure is kept
 * as text in failure_, and from then on Put and Write do no more database work.
 */
#include "records/measurement_sink.h"

#include <exception>

#include "db/connection.h"

namespace quarin::records {

// Asking the database is enough, since Put has stored a measurement before it returns.
bool InlineMeasurementSink::Knows(const QString& messnr) const {
    return MeasurementStore(db_).Exists(messnr);
}

int InlineMeasurementSink::Put(StoredMeasurement measurement, StoreRequest request) {
    SinkOutcome outcome;
    outcome.ticket = ++tickets_;
    outcome.messnr = measurement.row.Messnr;
    outcome.name = measurement.row.Bezeichnung;
    // After a failure the measurement still gets a ticket and an uncommitted outcome with mid 0,
    // so no ticket stays open.
    if (Failed()) {
        settled_.push_back(outcome);
        return outcome.ticket;
    }
    try {
        outcome.mid = MeasurementStore(db_).Store(measurement, request);
        outcome.committed = true;
    } catch (const std::exception& error) {
        // The unit was rolled back; the producer sees Failed() and ends.
        failure_ = QString::fromUtf8(error.what());
    }
    settled_.push_back(outcome);
    return outcome.ticket;
}

void InlineMeasurementSink::Write(std::function<void(db::Connection&)> work) {
    if (Failed())
        return;
    try {
        work(db_);
    } catch (const std::exception& error) {
        failure_ = QString::fromUtf8(error.what());
    }
}

std::vector<SinkOutcome> InlineMeasurementSink::TakeSettled() {
    // The swap leaves settled_ empty, so no outcome is handed out twice.
    std::vector<SinkOutcome> taken;
    taken.swap(settled_);
    return taken;
}

}  // namespace quarin::records
