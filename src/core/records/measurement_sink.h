#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "records/measurement_store.h"
#include "records/stored_measurement.h"

namespace quarin::db {
class Connection;
}

namespace quarin::records {

// What became of one measurement handed to a sink, by the ticket Put gave.
struct SinkOutcome {
    int ticket = 0;
    std::int64_t mid = 0;  // 0 when it was not committed
    QString messnr;
    QString name;  // the kind name the measurement was stored under
    bool committed = false;
};

// The one way measurements get into the main database: producers (read-out,
// file imports, re-decoding) hand over a complete measurement, and nothing
// else writes `messung`, `messwert` or `MessIn`. Each measurement is its own
// unit of work.
class MeasurementSink {
public:
    virtual ~MeasurementSink() = default;

    // Whether a measurement with this Messnr is stored or already handed over
    // in this operation, so one that an instrument keeps twice is caught
    // before it is committed.
    virtual bool Knows(const QString& messnr) const = 0;

    // Takes the measurement; returns its ticket (counted from 1).
    virtual int Put(StoredMeasurement measurement, StoreRequest request) = 0;

    // Another write of the same operation (a transfer-table row), done in
    // order with the measurements, on the sink's connection.
    virtual void Write(std::function<void(db::Connection&)> work) = 0;

    // The outcomes that are settled since the last call, in ticket order.
    virtual std::vector<SinkOutcome> TakeSettled() = 0;

    // Whether the database refused a unit; the message then says why. A sink
    // that failed commits nothing more.
    virtual bool Failed() const = 0;
    virtual QString FailureText() const = 0;

    // Waits until every measurement handed over is committed or rolled back.
    // Returns the outcomes not yet taken, in ticket order.
    virtual std::vector<SinkOutcome> Finish() = 0;
};

// Stores on the caller's connection before Put returns.
class InlineMeasurementSink final : public MeasurementSink {
public:
    explicit InlineMeasurementSink(db::Connection& mainDatabase) : db_(mainDatabase) {}

    bool Knows(const QString& messnr) const override;
    int Put(StoredMeasurement measurement, StoreRequest request) override;
    void Write(std::function<void(db::Connection&)> work) override;
    std::vector<SinkOutcome> TakeSettled() override;
    bool Failed() const override { return !failure_.isEmpty(); }
    QString FailureText() const override { return failure_; }
    std::vector<SinkOutcome> Finish() override { return TakeSettled(); }

private:
    db::Connection& db_;
    std::vector<SinkOutcome> settled_;
    QString failure_;
    int tickets_ = 0;
};

}  // namespace quarin::records
