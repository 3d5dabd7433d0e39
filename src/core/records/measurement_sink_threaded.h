#pragma once

#include <QSet>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "records/measurement_sink.h"

namespace quarin::records {

// Stores on one worker thread with a connection of its own, so the line to
// the instrument never waits for the disk: the producer hands a measurement
// over and reads the next while the worker commits. The worker takes every
// write of the operation, so the two connections never contend for the lock;
// the caller's connection must not write until Finish returns.
class ThreadedMeasurementSink final : public MeasurementSink {
public:
    // Opens the second connection on the caller's database file and learns
    // the Messnr already stored. Raises db::DbError (db::CannotConnect) when
    // the file cannot be opened again.
    explicit ThreadedMeasurementSink(const QString& mainDatabasePath);
    ~ThreadedMeasurementSink() override;
    ThreadedMeasurementSink(const ThreadedMeasurementSink&) = delete;
    ThreadedMeasurementSink& operator=(const ThreadedMeasurementSink&) = delete;

    bool Knows(const QString& messnr) const override;
    int Put(StoredMeasurement measurement, StoreRequest request) override;
    void Write(std::function<void(db::Connection&)> work) override;
    std::vector<SinkOutcome> TakeSettled() override;
    bool Failed() const override;
    QString FailureText() const override;
    std::vector<SinkOutcome> Finish() override;

private:
    struct Job;
    void Work();
    void Enqueue(std::unique_ptr<Job> job);

    std::unique_ptr<db::Connection> db_;
    // Known to the producer only: stored before the operation or handed over.
    QSet<QString> known_;
    int tickets_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::vector<SinkOutcome> settled_;
    QString failure_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace quarin::records
