/*
 * Checks Transaction as one unit of work on a connection: its rows stay after Commit and vanish
 * when the object is left without one. Units can be nested, and TransactionDepth tells how deep.
 * Count looks through the connection the unit runs on, CountOnDisk through a second one that does
 * not see uncommitted rows.
 */
#include <gtest/gtest.h>

#include "db/db_error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

class TransactionTest : public testing::Test {
protected:
    void AddValue(int mid) {
        Table values(*db_, u"messwert");
        Record row = values.NewRecord();
        row.Set(u"MID", Value(mid));
        values.Append(row);
    }
    std::int64_t Count() { return Table(*db_, u"messwert").Count(); }
    // What another program would see in the file.
    std::int64_t CountOnDisk() { return Table(*fixture_.Open(), u"messwert").Count(); }

    test::DatabaseFixture fixture_;
    std::unique_ptr<Connection> db_ = fixture_.Open();
};

TEST_F(TransactionTest, CommitKeepsTheUnit) {
    {
        Transaction unit(*db_);
        AddValue(1);
        AddValue(1);
        unit.Commit();
    }
    EXPECT_EQ(CountOnDisk(), 2);
    EXPECT_EQ(db_->TransactionDepth(), 0);
}

TEST_F(TransactionTest, LeavingWithoutCommitUndoesTheUnit) {
    try {
        Transaction unit(*db_);
        AddValue(1);
        // Unwinding destroys unit before the handler runs, so the destructor does the undoing and
        // the depth is 0 again.
        throw DbError(QStringLiteral("decoder failed"));
    } catch (const DbError&) {
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(db_->TransactionDepth(), 0);
}

TEST_F(TransactionTest, AFailedInnerUnitUndoesOnlyItsOwnWork) {
    Transaction outer(*db_);
    AddValue(1);
    {
        Transaction inner(*db_);
        AddValue(2);
        // This unit ends without Commit: row 2 goes, while row 1 of the outer unit stays.
        EXPECT_EQ(db_->TransactionDepth(), 2);
    }
    {
        Transaction inner(*db_);
        AddValue(3);
        inner.Commit();
    }
    EXPECT_EQ(CountOnDisk(), 0);  // nothing is on disk before the outer unit commits
    outer.Commit();
    Table values(*db_, u"messwert");
    QStringList mids;
    for (const Record& row : values.All())
        mids << row.Text(u"MID");
    EXPECT_EQ(mids, (QStringList{"1", "3"}));
}

TEST_F(TransactionTest, ARolledBackOuterUnitUndoesCommittedInnerUnits) {
    {
        Transaction outer(*db_);
        // Declared after outer and therefore destroyed first. Its commit merely hands the row on
        // to outer, whose rollback then removes it.
        Transaction inner(*db_);
        AddValue(1);
        inner.Commit();
    }
    EXPECT_EQ(Count(), 0);
}

TEST_F(TransactionTest, CommitTwiceIsRefused) {
    Transaction unit(*db_);
    unit.Commit();
    EXPECT_THROW(unit.Commit(), DbError);
}

}  // namespace
}  // namespace quarin::db
