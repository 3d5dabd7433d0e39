/*
 * Moves database writes off the producer's thread through a queue guarded by mutex_. Put and Write
 * append jobs, Work takes them in order and runs them on db_, and the outcomes of measurements
 * wait in settled_ until TakeSettled or Finish collects them. known_ and tickets_ are used without
 * the mutex, so Knows and Put have to be called from one thread. The first error is kept in
 * failure_ and turns the jobs after it into no-ops.
 */
#include "records/measurement_sink_threaded.h"

#include <exception>

#include "db/connection.h"

namespace quarin::records {

// Travels by unique_ptr from the producer through queue_ to Work, so one thread at a time owns it.
// Put fills the ticket, measurement and request; Write fills only `work` and leaves the ticket at
// 0.
struct ThreadedMeasurementSink::Job {
    // A measurement when ticket > 0, else `work`.
    int ticket = 0;
    StoredMeasurement measurement;
    StoreRequest request;
    std::function<void(db::Connection&)> work;
};

ThreadedMeasurementSink::ThreadedMeasurementSink(const QString& mainDatabasePath)
    : db_(db::Connection::Open(mainDatabasePath, db::DatabaseKind::Main)) {
    // The stored numbers are read once, before the worker writes: a look-up
    // per measurement on the producer's connection would wait for each commit.
    {
        // Done with the statement before the worker owns the connection.
        db::StatementLease query =
            db_->Prepare(QStringLiteral("SELECT \"Messnr\" FROM \"messung\""));
        while (query->executeStep()) {
            if (!query->getColumn(0).isNull())
                known_.insert(QString::fromUtf8(query->getColumn(0).getText()));
        }
    }
    // Started last: from here on Work uses db_, and known_ has to be complete before the producer
    // asks.
    worker_ = std::thread([this] { Work(); });
}

// Queued jobs are worked through first, since Work returns only when stopping_ is set and the
// queue is empty; this can block for several commits.
ThreadedMeasurementSink::~ThreadedMeasurementSink() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

bool ThreadedMeasurementSink::Knows(const QString& messnr) const {
    return known_.contains(messnr);
}

void ThreadedMeasurementSink::Enqueue(std::unique_ptr<Job> job) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

int ThreadedMeasurementSink::Put(StoredMeasurement measurement, StoreRequest request) {
    auto job = std::make_unique<Job>();
    job->ticket = ++tickets_;
    // Has to precede the move below, which takes the Messnr away. The number stays known even if
    // its job is refused later.
    known_.insert(measurement.row.Messnr);
    job->measurement = std::move(measurement);
    job->request = std::move(request);
    const int ticket = job->ticket;
    Enqueue(std::move(job));
    return ticket;
}

void ThreadedMeasurementSink::Write(std::function<void(db::Connection&)> work) {
    auto job = std::make_unique<Job>();
    job->work = std::move(work);
    Enqueue(std::move(job));
}

void ThreadedMeasurementSink::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        std::unique_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Read under the lock. If the second of three measurements fails, ticket 1 is committed,
        // ticket 2 sets failure_ and ticket 3 settles without a Store call.
        const bool failedBefore = !failure_.isEmpty();
        // Released for the database work, so Put and TakeSettled do not wait for a commit.
        lock.unlock();

        SinkOutcome outcome;
        outcome.ticket = job->ticket;
        outcome.messnr = job->measurement.row.Messnr;
        outcome.name = job->measurement.row.Bezeichnung;
        QString failure;
        // After a refused unit nothing more is committed: what follows is
        // rolled back unseen and read again next time, like the rest of a
        // read-out that ended at that point.
        if (!failedBefore) {
            try {
                if (job->ticket > 0) {
                    outcome.mid = MeasurementStore(*db_).Store(job->measurement, job->request);
                    outcome.committed = true;
                } else {
                    job->work(*db_);
                }
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
        }

        lock.lock();
        if (!failure.isEmpty() && failure_.isEmpty())
            failure_ = failure;
        if (job->ticket > 0)
            settled_.push_back(outcome);
        // Cleared under the same lock that adds the outcome, so Finish cannot see an idle worker
        // and miss the last result.
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

std::vector<SinkOutcome> ThreadedMeasurementSink::TakeSettled() {
    std::vector<SinkOutcome> taken;
    const std::lock_guard lock(mutex_);
    taken.swap(settled_);
    return taken;
}

bool ThreadedMeasurementSink::Failed() const {
    const std::lock_guard lock(mutex_);
    return !failure_.isEmpty();
}

QString ThreadedMeasurementSink::FailureText() const {
    const std::lock_guard lock(mutex_);
    return failure_;
}

std::vector<SinkOutcome> ThreadedMeasurementSink::Finish() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job has already left it while its commit is still
    // running.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    std::vector<SinkOutcome> taken;
    taken.swap(settled_);
    return taken;
}

}  // namespace quarin::records
