/*
 * Runs the same expectations against the inline and the threaded measurement sink, so that a
 * producer can use either. Measurements go in through Put, other writes through Write, and the
 * outcomes come back through TakeSettled and Finish. The tables are counted through the fixture's
 * own connection, and only after Finish, since a threaded sink may still have work waiting before
 * that.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "records/measurement_sink.h"
#include "records/measurement_sink_threaded.h"
#include "support/main_database.h"

namespace quarin::records {
namespace {

using db::Value;

// Carries two value rows, so messwert has to hold twice as many rows as messung in the counts
// below.
StoredMeasurement Measurement(const QString& messnr) {
    StoredMeasurement m;
    m.row.Messart = 401;
    m.row.Bezeichnung = QStringLiteral("Abgasmessung");
    m.row.Zeit = QDateTime(QDate(2026, 3, 5), QTime(10, 15));
    m.row.Messnr = messnr;
    m.values.push_back(
        {1, QStringLiteral("O2"), QStringLiteral("4,2"), 1, QStringLiteral("%"), true});
    m.values.push_back(
        {2, QStringLiteral("CO"), QStringLiteral("12"), 0, QStringLiteral("ppm"), true});
    return m;
}

// Both sinks behave alike to the producer; the threaded one is what the
// read-out uses, the inline one what runs on a caller's connection.
class MeasurementSinkTest : public testing::TestWithParam<bool> {
protected:
    // Stores S1 directly, before a sink exists. It takes MID 1, so the first measurement put
    // through a sink gets MID 2.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path_);
        StoredMeasurement stored = Measurement(QStringLiteral("S1"));
        MeasurementStore(*db_).Store(stored, {});
    }

    // The threaded sink gets the path and works on a connection of its own, while the inline one
    // borrows db_ and must not outlive it.
    std::unique_ptr<MeasurementSink> MakeSink() {
        if (GetParam())
            return std::make_unique<ThreadedMeasurementSink>(path_);
        return std::make_unique<InlineMeasurementSink>(*db_);
    }

    std::int64_t Count(QStringView table) { return db::Table(*db_, table).Count(); }

    // Members are destroyed in reverse order, so db_ closes the file before dir_ removes the
    // directory.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<db::Connection> db_;
};

TEST_P(MeasurementSinkTest, KnowsStoredAndHandedOverNumbers) {
    const std::unique_ptr<MeasurementSink> sink = MakeSink();
    EXPECT_TRUE(sink->Knows(QStringLiteral("S1")));
    EXPECT_FALSE(sink->Knows(QStringLiteral("N1")));
    sink->Put(Measurement(QStringLiteral("N1")), {});
    // Still waiting for its commit on the worker, it counts as present.
    EXPECT_TRUE(sink->Knows(QStringLiteral("N1")));
    sink->Finish();
    EXPECT_TRUE(sink->Knows(QStringLiteral("N1")));
}

TEST_P(MeasurementSinkTest, EveryMeasurementHandedOverIsCommittedInOrder) {
    std::vector<SinkOutcome> outcomes;
    {
        const std::unique_ptr<MeasurementSink> sink = MakeSink();
        for (int i = 1; i <= 30; ++i) {
            // Slips another write in between measurements 9 and 10. It takes no ticket: the Put
            // that follows still returns 10.
            if (i == 10) {
                sink->Write([](db::Connection& c) {
                    db::Table kundenin(c, u"Kundenin");
                    db::Record row = kundenin.NewRecord();
                    row.Set(u"ID", Value(7));
                    kundenin.Append(row);
                });
            }
            EXPECT_EQ(sink->Put(Measurement(QStringLiteral("N%1").arg(i)), {}), i);
            // How many outcomes are settled at this point depends on the sink. Those taken here
            // plus the rest from Finish must give the tickets 1 to 30 without gap or repeat.
            for (SinkOutcome& o : sink->TakeSettled())
                outcomes.push_back(o);
        }
        for (SinkOutcome& o : sink->Finish())
            outcomes.push_back(o);
        EXPECT_FALSE(sink->Failed());
    }
    ASSERT_EQ(outcomes.size(), 30u);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].ticket, static_cast<int>(i) + 1);
        EXPECT_TRUE(outcomes[i].committed);
        EXPECT_EQ(outcomes[i].messnr, QStringLiteral("N%1").arg(i + 1));
        // MID 1 went to the measurement stored before.
        EXPECT_EQ(outcomes[i].mid, static_cast<std::int64_t>(i) + 2);
    }
    // S1 and the 30 new measurements make 31 rows, with two values each 62.
    EXPECT_EQ(Count(u"messung"), 31);
    EXPECT_EQ(Count(u"messwert"), 62);
    EXPECT_EQ(Count(u"Kundenin"), 1);
}

TEST_P(MeasurementSinkTest, AfterARefusedWriteNothingMoreIsCommitted) {
    const std::unique_ptr<MeasurementSink> sink = MakeSink();
    sink->Put(Measurement(QStringLiteral("N1")), {});
    // The exception stands for a refused write. N1 was handed over earlier and stays committed; N2
    // and N3 are sound themselves but come after it and are dropped.
    sink->Write([](db::Connection&) { throw db::DbError(QStringLiteral("disk I/O error")); });
    sink->Put(Measurement(QStringLiteral("N2")), {});
    sink->Put(Measurement(QStringLiteral("N3")), {});
    const std::vector<SinkOutcome> outcomes = sink->Finish();
    // A dropped measurement still reports an outcome, with committed false and mid 0, while the
    // failed Write reports none of its own.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].committed);
    EXPECT_FALSE(outcomes[1].committed);
    EXPECT_EQ(outcomes[1].mid, 0);
    EXPECT_FALSE(outcomes[2].committed);
    EXPECT_TRUE(sink->Failed());
    EXPECT_EQ(sink->FailureText(), QStringLiteral("disk I/O error"));
    // S1 and N1 remain, with two values each.
    EXPECT_EQ(Count(u"messung"), 2);
    EXPECT_EQ(Count(u"messwert"), 4);
}

TEST(ThreadedMeasurementSink, RefusesAFileItCannotOpen) {
    QTemporaryDir dir;
    // The error comes out of the constructor, on the caller's thread, and not later as a failed
    // outcome.
    EXPECT_THROW(ThreadedMeasurementSink(dir.filePath(QStringLiteral("missing.ABS"))), db::DbError);
}

INSTANTIATE_TEST_SUITE_P(Sinks, MeasurementSinkTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("Threaded") : std::string("Inline");
                         });

}  // namespace
}  // namespace quarin::records
