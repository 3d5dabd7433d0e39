/*
 * Runs queries against a small messung table and checks which rows, fields and order come back.
 * QueryTest stores five fixed rows before a test body runs, and Mids turns a query into the list
 * of MID values that the expectations name. A query is built by chaining Where, Fields and
 * OrderBy; RowIds then yields ids and Rows reads records for ids, so a test can change the table
 * between the two steps. The last tests cover names outside the schema and search text that looks
 * like SQL.
 */
#include <gtest/gtest.h>

#include "db/db_error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

using test::DatabaseFixture;

class QueryTest : public testing::Test {
protected:
    void SetUp() override {
        Table messung(*db_, u"messung");
        // MID, Messart, AID, Zeit, TID, KName
        struct Row {
            int mid, kind;
            // An empty optional is stored as NULL, which the tests keep apart from the stored
            // numbers 0 and -1.
            std::optional<int> aid;
            const char16_t* zeit;
            const char16_t* tid;
            const char16_t* name;
        };
        // The expected lists below depend on these values. AID covers positive, NULL, 0 and
        // negative; TID has 00042 between its near neighbours 00041 and 00420; row 3 lies exactly
        // on midnight.
        const Row rows[] = {
            {1, 2, 5, u"2024-03-15 08:00:00", u"00041/0001", u"Müller"},
            {2, 215, std::nullopt, u"2024-03-16 23:59:00", u"00042/0001", u"Maier-Bau"},
            {3, 214, 0, u"2024-03-17 00:00:00", u"00042/0002", u"Schmidt"},
            {4, 402, -1, u"2024-03-18 12:00:00", u"00042/0010", u"Dr. Mü"},
            {5, 402, 9, u"2023-12-31 10:00:00", u"00420/0001", u"1,5 Bar GmbH"},
        };
        for (const Row& r : rows) {
            Record record = messung.NewRecord();
            record.Set(u"MID", Value(r.mid));
            record.Set(u"Messart", Value(r.kind));
            record.Set(u"AID", r.aid ? Value(*r.aid) : Value());
            record.Set(u"Zeit", Value(QString::fromUtf16(r.zeit)));
            record.Set(u"TID", Value(QString::fromUtf16(r.tid)));
            record.Set(u"KName", Value(QString::fromUtf16(r.name)));
            messung.Append(record);
        }
    }

    // Keeps the order in which Rows returns the records, so comparing the result checks the
    // sorting as well as the selection.
    std::vector<std::int64_t> Mids(const Query& query) {
        std::vector<std::int64_t> mids;
        for (const Record& row : query.Rows(query.RowIds()))
            mids.push_back(row.Int(u"MID"));
        return mids;
    }

    // Must stay declared before db_: db_ is initialised from it and, as the later member, is
    // destroyed first, closing the connection while the fixture still exists.
    DatabaseFixture fixture_;
    std::unique_ptr<Connection> db_ = fixture_.Open();
};

TEST_F(QueryTest, EachOperatorSelectsItsRows) {
    struct Case {
        const char* what;
        Condition condition;
        std::vector<std::int64_t> mids;
    };
    // Both ends of a range count: Messart 2 to 214 takes rows 1 and 3, and the date range takes
    // row 3 at 00:00 on its upper end. A NULL AID fails AtLeast but passes NullOrAtMost. As text,
    // "00420/0001" sorts after "00042/9999", so row 5 stays out of the transfer range. Folded
    // search ignores blanks and dashes and treats point and comma alike; " - " folds to nothing
    // and therefore filters nothing.
    const std::vector<Case> cases = {
        {"equal", Condition::Equal(QStringLiteral("Messart"), Value(402)), {4, 5}},
        {"between is inclusive",
         Condition::Between(QStringLiteral("Messart"), Value(2), Value(214)),
         {1, 3}},
        {"at least", Condition::AtLeast(QStringLiteral("AID"), Value(1)), {1, 5}},
        {"below", Condition::Below(QStringLiteral("Messart"), Value(215)), {1, 3}},
        {"at most", Condition::AtMost(QStringLiteral("Messart"), Value(215)), {1, 2, 3}},
        {"unassigned is NULL, 0 or less",
         Condition::NullOrAtMost(QStringLiteral("AID"), Value(0)),
         {2, 3, 4}},
        {"any of", Condition::AnyOf(QStringLiteral("Messart"), {Value(214), Value(215)}), {2, 3}},
        {"any of nothing", Condition::AnyOf(QStringLiteral("Messart"), {}), {}},
        {"text range of one transfer",
         Condition::Between(QStringLiteral("TID"), Value(u"00042/"), Value(u"00042/9999")),
         {2, 3, 4}},
        {"date range up to the next midnight",
         Condition::Between(QStringLiteral("Zeit"),
                            Value::FromDateTime(QDateTime(QDate(2024, 3, 15), QTime(0, 0))),
                            Value::FromDateTime(QDateTime(QDate(2024, 3, 17), QTime(0, 0)))),
         {1, 2, 3}},
        {"folded: blank typed, umlaut stored",
         Condition::FoldedContains({QStringLiteral("KName")}, QStringLiteral("mü ller")),
         {1}},
        {"folded: point typed, comma stored",
         Condition::FoldedContains({QStringLiteral("KName")}, QStringLiteral("1.5")),
         {5}},
        {"folded: dash dropped on both sides",
         Condition::FoldedContains({QStringLiteral("KName"), QStringLiteral("TID")},
                                   QStringLiteral("maierb")),
         {2}},
        {"folded over several fields",
         Condition::FoldedContains({QStringLiteral("KName"), QStringLiteral("TID")},
                                   QStringLiteral("0420/")),
         {5}},
        {"folded empty text passes all",
         Condition::FoldedContains({QStringLiteral("KName")}, QStringLiteral(" - ")),
         {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // Conditions add up within one Query, so a case needs its own object.
        Query query(*db_, u"messung");
        query.OrderBy(Order::ByIndex(query.Def(), u"MID")).Where(c.condition);
        EXPECT_EQ(Mids(query), c.mids) << c.what;
        // Count is asked separately from the row list and has to agree with it under the same
        // condition.
        EXPECT_EQ(query.Count(), static_cast<std::int64_t>(c.mids.size())) << c.what;
    }
}

TEST_F(QueryTest, ConditionsAreJoinedByAndAndOrderMayBeReversed) {
    Query query(*db_, u"messung");
    query.Where(Condition::Between(QStringLiteral("TID"), Value(u"00042/"), Value(u"00042/9999")))
        .Where(Condition::NullOrAtMost(QStringLiteral("AID"), Value(0)))
        .OrderBy(Order::ByIndex(query.Def(), u"DateTime"), true);
    // Newest first: 18, 17 and 16 March.
    EXPECT_EQ(Mids(query), (std::vector<std::int64_t>{4, 3, 2}));
    query.ClearConditions();
    EXPECT_EQ(query.Count(), 5);
}

TEST_F(QueryTest, RowsReadOnlyTheChosenFieldsInTheGivenOrderAndSkipVanishedIds) {
    Query query(*db_, u"messung");
    query.OrderBy(Order::ByIndex(query.Def(), u"MID")).Fields({QStringLiteral("MID")});
    std::vector<std::int64_t> ids = query.RowIds();
    ASSERT_EQ(ids.size(), 5u);
    // Deleting after RowIds has run leaves ids[1], the row with MID 2, as an id without a row.
    Table(*db_, u"messung").Remove(ids[1]);
    // Asks for MID 5, 2 and 1 in that order; the missing 2 is left out without a gap, so 1 moves
    // up to position 1.
    const std::vector<std::int64_t> wanted = {ids[4], ids[1], ids[0]};
    const std::vector<Record> rows = query.Rows(wanted);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Int(u"MID"), 5);
    EXPECT_EQ(rows[1].Int(u"MID"), 1);
    // KName is filled in the table but was not chosen with Fields, so the record gives NULL for
    // it.
    EXPECT_TRUE(rows[0].Get(u"KName").IsNull());
}

TEST_F(QueryTest, ManyIdsAreReadInSlices) {
    Table messwert(*db_, u"messwert");
    std::vector<std::int64_t> ids;
    // One transaction around the 1000 appends spares SQLite a commit per row; it has to be
    // committed before the query below.
    Transaction unit(*db_);
    for (int i = 0; i < 1000; ++i) {
        Record row = messwert.NewRecord();
        row.Set(u"MID", Value(i));
        ids.push_back(messwert.Append(row));
    }
    unit.Commit();
    Query query(*db_, u"messwert");
    // Reversed ids show that the result follows the list passed in and not the order of storage:
    // MID 999 comes first and 0 last, across slice borders too.
    std::reverse(ids.begin(), ids.end());
    const std::vector<Record> rows = query.Rows(ids);
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows.front().Int(u"MID"), 999);
    EXPECT_EQ(rows.back().Int(u"MID"), 0);
}

TEST_F(QueryTest, FieldsOutsideTheSchemaAreRefused) {
    Query query(*db_, u"messung");
    // SQL cannot bind a field name as a parameter, so names are checked against the schema. The
    // error comes from Where and Fields themselves, before the query is run.
    EXPECT_THROW(query.Where(Condition::Equal(QStringLiteral("AID; DROP TABLE messung"), Value(1))),
                 DbError);
    EXPECT_THROW(query.Fields({QStringLiteral("nope")}), DbError);
    EXPECT_THROW(Query(*db_, u"nosuchtable"), DbError);
}

TEST_F(QueryTest, SearchTextIsBoundNotSpliced) {
    Query query(*db_, u"messung");
    // Were this text pasted into the statement, its quote and bracket could end the literal and OR
    // 1=1 would match all rows. As a bound value it is plain text that no KName contains, hence 0.
    query.Where(
        Condition::FoldedContains({QStringLiteral("KName")}, QStringLiteral("') OR 1=1 --")));
    EXPECT_EQ(query.Count(), 0);
    EXPECT_EQ(Table(*db_, u"messung").Count(), 5);
}

}  // namespace
}  // namespace quarin::db
