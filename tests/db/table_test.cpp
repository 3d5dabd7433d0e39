/*
 * Checks Table and Record against a real database made by a fixture: NULL values, field widths,
 * partial updates, sort orders, key ranges and dates. A test gets an empty row from NewRecord,
 * fills it by field name with Set, stores it with Append and reads it back through All, Get, Find
 * or Range. Orders for sorting and searching come from ByIndex or ByFields, which accept names
 * known to the schema. The two language tests open a second database of another kind; the others
 * share the connection held by the test class.
 */
#include <gtest/gtest.h>

#include "db/db_error.h"
#include "db/table.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

using test::DatabaseFixture;

// gtest builds a new object of this class for each test, so no rows carry over. The row counts and
// positions checked below rely on the tables starting empty.
class TableTest : public testing::Test {
protected:
    // Assigns just three fields. The others, Ort for one, stay unassigned until a test sets them.
    std::int64_t AddCustomer(Table& kunden, int kid, const QString& number, const QString& name) {
        Record row = kunden.NewRecord();
        row.Set(u"KID", Value(kid));
        row.Set(u"Kundennr", Value(number));
        row.Set(u"Name1", Value(name));
        return kunden.Append(row);
    }
    // Turns one field of the rows into a list of texts in result order, so that a sort order can
    // be compared at a glance. Numbers come out as digits, a KID of 0 as "0".
    QStringList Column(const std::vector<Record>& rows, QStringView field) {
        QStringList out;
        for (const Record& row : rows)
            out << row.Text(field);
        return out;
    }

    DatabaseFixture fixture_;
    // Must stay below fixture_: members are initialised in order of declaration, and this
    // initialiser calls fixture_.Open(). In reverse, the connection is closed before the fixture
    // goes.
    std::unique_ptr<Connection> db_ = fixture_.Open();
};

TEST_F(TableTest, NullIsKeptApartFromFalseAndZero) {
    Table values(*db_, u"messwert");
    // The order matters, since the checks go by position: rows[0] is NULL, rows[1] false and
    // rows[2] true.
    const Value cases[] = {Value(), Value(false), Value(true)};
    for (const Value& drucken : cases) {
        Record row = values.NewRecord();
        row.Set(u"MID", Value(7));
        row.Set(u"Drucken", drucken);
        values.Append(row);
    }
    // Dez never assigned: NULL, not 0.
    const std::vector<Record> rows = values.All();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].Get(u"Drucken").IsNull());
    EXPECT_EQ(rows[1].Get(u"Drucken").Bool(), std::optional<bool>(false));
    EXPECT_EQ(rows[2].Get(u"Drucken").Bool(), std::optional<bool>(true));
    EXPECT_TRUE(rows[0].Get(u"Dez").IsNull());
    // Bool() of a NULL is an empty optional, so a caller has to decide what an unanswered field
    // means instead of getting false.
    EXPECT_FALSE(rows[0].Get(u"Drucken").Bool().has_value());

    // Writing a NULL back over a value makes it NULL again.
    Record second = rows[2];
    // second is a copy of rows[2], which holds true. An assigned NULL has to be written like any
    // other value; if Update took it for "not assigned", true would remain in the file.
    second.Set(u"Drucken", Value());
    values.Update(second);
    EXPECT_TRUE(values.Get(second.RowId())->Get(u"Drucken").IsNull());
}

TEST_F(TableTest, TextsAreCutToTheFieldWidthOnWriteAndOnKeyLookup) {
    Table kunden(*db_, u"Kunden");
    const QString longNumber = QStringLiteral("1234567890ABCDEFGHIJ-too-long");  // 29 characters
    // Ä takes two bytes in UTF-8, so this also shows that the width counts characters: 45 are cut
    // to 40, not to 40 bytes.
    AddCustomer(kunden, 1, longNumber, QString(45, u'Ä'));
    const std::vector<Record> rows = kunden.All();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text(u"Kundennr"), QStringLiteral("1234567890ABCDEFGHIJ"));
    EXPECT_EQ(rows[0].Text(u"Name1"), QString(40, u'Ä'));
    // The search key is cut the same way, so the long number still finds its row.
    EXPECT_TRUE(kunden.Find(kunden.ByIndex(u"Kundennr"), {Value(longNumber)}).has_value());
    // Cutting the key does not make the search a prefix search: these ten digits begin the stored
    // number but do not match it.
    EXPECT_FALSE(kunden.Find(kunden.ByIndex(u"Kundennr"), {Value(QStringLiteral("1234567890"))}));
}

TEST_F(TableTest, UpdateWritesOnlyTheAssignedFields) {
    Table kunden(*db_, u"Kunden");
    AddCustomer(kunden, 1, QStringLiteral("0000001"), QStringLiteral("Meier"));
    Record stale = *kunden.Find(kunden.ByIndex(u"ID"), {Value(1)});
    // Both copies start from the same state of the row, in which Ort is not yet set.
    Record other = stale;
    other.Set(u"Ort", Value(QStringLiteral("Bern")));
    kunden.Update(other);
    stale.Set(u"Name1", Value(QStringLiteral("Müller")));
    // stale was read before Bern was stored. Were the whole record written, its old Ort would
    // overwrite Bern; as Name1 is the one field assigned, both changes survive.
    kunden.Update(stale);
    const Record now = *kunden.Get(stale.RowId());
    EXPECT_EQ(now.Text(u"Name1"), QStringLiteral("Müller"));
    EXPECT_EQ(now.Text(u"Ort"), QStringLiteral("Bern"));
}

TEST_F(TableTest, OrderByIndexIgnoresCaseOnlyWhereTheIndexDoes) {
    Table anlagen(*db_, u"Anlagen");
    // Chosen so that the two orders differ, and stored in neither of them. Ignoring case, A10
    // comes before a9 because '1' sorts before '9'.
    const char16_t* numbers[] = {u"b2", u"B1", u"a9", u"A10"};
    int aid = 0;
    for (const char16_t* number : numbers) {
        Record row = anlagen.NewRecord();
        row.Set(u"AID", Value(++aid));
        row.Set(u"Kundennr", Value(QString::fromUtf16(number)));
        row.Set(u"Anlagennr", Value(QStringLiteral("01")));
        // The same value in all four rows, so that Kundennr alone decides the order by "Mark".
        row.Set(u"Mark", Value(false));
        anlagen.Append(row);
    }
    // "Mark" is (Kundennr;Mark) ignoring case in Kundennr; "Kundennr" is case-sensitive.
    EXPECT_EQ(Column(anlagen.All(anlagen.ByIndex(u"mark")), u"Kundennr"),
              (QStringList{"A10", "a9", "B1", "b2"}));
    // By character code the capitals A (65) and B (66) come before a (97) and b (98), which moves
    // B1 ahead of a9.
    EXPECT_EQ(Column(anlagen.All(anlagen.ByIndex(u"Kundennr")), u"Kundennr"),
              (QStringList{"A10", "B1", "a9", "b2"}));
    // A field list orders as the index with the same fields.
    EXPECT_EQ(Column(anlagen.All(anlagen.ByFields(u"Kundennr;Mark")), u"Kundennr"),
              (QStringList{"A10", "a9", "B1", "b2"}));
    // The same first field as in the list before, yet sorted with regard to case: the rule belongs
    // to the whole field list, not to Kundennr.
    EXPECT_EQ(Column(anlagen.All(anlagen.ByFields(u"Kundennr;Anlagennr")), u"Kundennr"),
              (QStringList{"A10", "B1", "a9", "b2"}));
    // One key is enough for an index of two fields; it is compared with the leading one. The index
    // name itself is found in either case, "mark" above and "Mark" here.
    EXPECT_TRUE(anlagen.Find(anlagen.ByIndex(u"Mark"), {Value(QStringLiteral("B2"))}).has_value());
    EXPECT_FALSE(anlagen.Find(anlagen.ByIndex(u"Kundennr"), {Value(QStringLiteral("B2"))}));
}

TEST_F(TableTest, FieldListOrdersAndEqualKeysKeepTheirStoredOrder) {
    Table kunden(*db_, u"Kunden");
    AddCustomer(kunden, 3, QStringLiteral("3"), QStringLiteral("Zenger"));
    AddCustomer(kunden, 1, QStringLiteral("1"), QStringLiteral("Meier"));
    AddCustomer(kunden, 2, QStringLiteral("2"), QStringLiteral("Meier"));
    AddCustomer(kunden, 0, QStringLiteral("0"), QStringLiteral("Meier"));
    // The three Meier rows tie on Name1 and stay in the order they were appended, 1, 2, 0. Zenger
    // was stored first but sorts last.
    EXPECT_EQ(Column(kunden.All(kunden.ByFields(u"Name1")), u"KID"),
              (QStringList{"1", "2", "0", "3"}));
    // KID as second field breaks the tie, so 0 now comes first.
    EXPECT_EQ(Column(kunden.All(kunden.ByFields(u"Name1;KID")), u"KID"),
              (QStringList{"0", "1", "2", "3"}));
}

// Names are looked up in the schema, and whatever is not found there throws, even a plain " DESC".
// An order is therefore made of known names, not of SQL text.
TEST_F(TableTest, OrdersComeOnlyFromTheSchema) {
    Table kunden(*db_, u"Kunden");
    EXPECT_THROW(kunden.ByFields(u"Name1;KID; DROP TABLE Kunden"), DbError);
    EXPECT_THROW(kunden.ByFields(u"Name1 DESC"), DbError);
    EXPECT_THROW(kunden.ByIndex(u"Kundennr; DELETE"), DbError);
    // sqlite_master is present in any SQLite file, so the refusal comes from the schema and not
    // from a missing table.
    EXPECT_THROW(Table(*db_, u"sqlite_master"), DbError);
}

TEST_F(TableTest, RangeOfADetailTableFollowsTheMasterKey) {
    Table values(*db_, u"messwert");
    // Pairs of MID and Nr. The rows of master 2 are stored as 3, 1, 2, so that getting 1, 2, 3
    // from Range proves the sorting by the second index field.
    const int rows[][2] = {{2, 3}, {1, 2}, {2, 1}, {3, 1}, {2, 2}};
    for (const auto& row : rows) {
        Record value = values.NewRecord();
        value.Set(u"MID", Value(row[0]));
        value.Set(u"Nr", Value(row[1]));
        values.Append(value);
    }
    const Order byMaster = values.ByIndex(u"MasterId");
    EXPECT_EQ(Column(values.Range(byMaster, {Value(2)}), u"Nr"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(values.CountRange(byMaster, {Value(2)}), 3);
    // A master without details gives an empty result, not an exception.
    EXPECT_TRUE(values.Range(byMaster, {Value(9)}).empty());
    // Two keys: exact search on both leading fields.
    const auto found = values.Find(byMaster, {Value(2), Value(2)});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Int(u"Nr"), 2);
    // More keys than the order can take are refused rather than ignored.
    EXPECT_THROW(values.Range(byMaster, {Value(1), Value(1), Value(1)}), DbError);

    // Returns how many rows went: 5 - 3 = 2 remain, one each of masters 1 and 3.
    EXPECT_EQ(values.RemoveRange(byMaster, {Value(2)}), 3);
    EXPECT_EQ(values.Count(), 2);
    values.Empty();
    EXPECT_EQ(values.Count(), 0);
}

TEST_F(TableTest, ReservedWordsAsNamesWork) {
    // The tables window and Component are opened from a database of the Language kind, so this
    // test needs a fixture of its own beside the member one.
    DatabaseFixture language(DatabaseKind::Language, QStringLiteral("Quarin_lang_18.abs"));
    auto connection = language.Open();
    Table windows(*connection, u"window");
    Record row = windows.NewRecord();
    // GROUP is a reserved word in SQL. Storing and finding this row works only if field names are
    // quoted in the statements.
    row.Set(u"Group", Value(QStringLiteral("W")));
    row.Set(u"WindowId", Value(QStringLiteral("FormMain")));
    windows.Append(row);
    const auto found =
        windows.Find(windows.ByIndex(u"IndexName"),
                     {Value(QStringLiteral("W")), Value(QStringLiteral("FormMain"))});
    ASSERT_TRUE(found.has_value());
    // Written as "Group" and read as "group": field names are matched ignoring case.
    EXPECT_EQ(found->Text(u"group"), QStringLiteral("W"));
}

TEST_F(TableTest, LanguageKeysAreFoundIgnoringCaseAndAreUniqueThatWay) {
    DatabaseFixture language(DatabaseKind::Language, QStringLiteral("Quarin_lang_18.abs"));
    auto connection = language.Open();
    Table components(*connection, u"Component");
    Record row = components.NewRecord();
    row.Set(u"windowID", Value(QStringLiteral("FormDialogs")));
    row.Set(u"ID", Value(QStringLiteral("@FEHLER")));
    row.Set(u"DE", Value(QStringLiteral("Fehler")));
    components.Append(row);
    const auto found =
        components.Find(components.ByIndex(u"ID"),
                        {Value(QStringLiteral("formdialogs")), Value(QStringLiteral("@fehler"))});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Text(u"DE"), QStringLiteral("Fehler"));
    // Differs from the stored row only in case, in both key fields. Since the search ignores case,
    // a second such row would make its result ambiguous; Append throws instead.
    Record twin = components.NewRecord();
    twin.Set(u"windowID", Value(QStringLiteral("Formdialogs")));
    twin.Set(u"ID", Value(QStringLiteral("@Fehler")));
    EXPECT_THROW(components.Append(twin), DbError);
}

TEST_F(TableTest, UnknownFieldsAreRejected) {
    Table kunden(*db_, u"Kunden");
    Record row = kunden.NewRecord();
    // The Record itself refuses the name, before anything is written, so a misspelt field shows up
    // at the line that uses it.
    EXPECT_THROW(row.Set(u"Kundennummer", Value(1)), DbError);
    EXPECT_THROW(row.Get(u"Kundennummer"), DbError);
}

TEST_F(TableTest, DatesAreStoredAsIsoText) {
    Table anlagen(*db_, u"Anlagen");
    Record row = anlagen.NewRecord();
    // Minutes and seconds below ten show the padding with zeros in the stored text, 14:05:09. Text
    // of this fixed form sorts in order of time.
    const QDateTime when(QDate(2025, 11, 3), QTime(14, 5, 9));
    row.Set(u"LetzteMessung", Value::FromDateTime(when));
    row.Set(u"NaechsteMessung", Value::FromDate(QDate(2026, 11, 3)));
    // QDate() is an invalid date. It is stored as NULL, as the last check shows, and not as an
    // empty text.
    row.Set(u"Messart1Letzte", Value::FromDate(QDate()));
    anlagen.Append(row);
    const Record stored = anlagen.All().front();
    EXPECT_EQ(stored.Text(u"LetzteMessung"), QStringLiteral("2025-11-03 14:05:09"));
    EXPECT_EQ(stored.Get(u"LetzteMessung").ToDateTime(), when);
    EXPECT_EQ(stored.Get(u"NaechsteMessung").ToDate(), QDate(2026, 11, 3));
    EXPECT_TRUE(stored.Get(u"Messart1Letzte").IsNull());
}

}  // namespace
}  // namespace quarin::db
