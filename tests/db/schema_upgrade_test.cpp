/*
 * Checks how UpgradeSchema brings a database up to the current schema and what it reports. A test
 * damages a fresh database through Exec, which works on the file with its own SQLite connection,
 * and then calls Run, which opens the file anew and upgrades it. The outcome is read from the
 * UpgradeResult, from the messages caught by the fake services and from the database itself.
 * Errors 1, 2 and 3 stand for a table that cannot be inspected, a locked one and a failing
 * statement; each also requests the end of the program.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <SQLiteCpp/Database.h>

#include "db/schema_upgrade.h"
#include "db/table.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

// What a main database of an older version lacked: the columns and indexes
// the upgrade adds.
const char* const kLaterIndexes[] = {"ix_Kunden_NAME",
                                     "ix_Kunden_ADRESSE",
                                     "ix_Kunden_Name1",
                                     "ix_Kunden_Name2",
                                     "ix_Kunden_Strasse",
                                     "ix_Kunden_Plz",
                                     "ix_Kunden_Ort",
                                     "ix_Kunden_Tel",
                                     "ix_Kunden_Fax",
                                     "ix_Kunden_Mobil",
                                     "ix_Kunden_Email",
                                     "ix_Anlagen_NAME",
                                     "ix_Anlagen_ADRESSE",
                                     "ix_Anlagen_AnlagenArt",
                                     "ix_Anlagen_Name2",
                                     "ix_Anlagen_Strasse",
                                     "ix_Anlagen_Plz",
                                     "ix_Anlagen_Ort",
                                     "ix_Anlagen_Tel",
                                     "ix_Anlagen_Mobil",
                                     "ix_Anlagen_LetzteMessung",
                                     "ix_Anlagen_NaechsteMessung",
                                     "ix_Anlagen_Messart1bez",
                                     "ix_Pruefer_Name",
                                     "ix_Pruefer_Strasse",
                                     "ix_Pruefer_PLZ",
                                     "ix_Pruefer_Ort",
                                     "ix_Pruefer_Tel",
                                     "ix_Pruefer_Email",
                                     "ix_Pruefer_Mobil",
                                     "ix_Pruefer_Fax",
                                     "ix_Pruefer_All"};
// Pairs of table and column: eight columns spread over four tables, which matters for the number
// of changes expected below.
const char* const kLaterColumns[][2] = {
    {"Kunden", "Vorname"},   {"Kunden", "Nachname"},  {"Kunden", "Suchname"}, {"Anlagen", "Anrede"},
    {"Anlagen", "Nachname"}, {"Anlagen", "Suchname"}, {"Pruefer", "Pin"},     {"MessIn", "Update"}};

// The connection lives only for this call, so no lock remains for the upgrade. Without OPEN_CREATE
// a wrong path raises an exception instead of creating an empty file, and a failing statement
// throws as well.
void Exec(const QString& path, const std::string& sql) {
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
    raw.exec(sql);
}

void MakeOlderVersion(const QString& path) {
    // Indexes go first, because SQLite refuses to drop a column that an index still uses.
    for (const char* index : kLaterIndexes)
        Exec(path, std::string("DROP INDEX \"") + index + "\"");
    for (const auto& column : kLaterColumns)
        Exec(path,
             std::string("ALTER TABLE \"") + column[0] + "\" DROP COLUMN \"" + column[1] + "\"");
}

class UpgradeTest : public testing::Test {
protected:
    // Opens a new connection per call and closes it on return, so a second Run works from what the
    // first one left in the file.
    UpgradeResult Run() {
        auto connection = fixture_.Open();
        return UpgradeSchema(*connection, fake_.Get());
    }
    // The messages collect in fake_ over all runs of a test; a second silent run therefore leaves
    // the list at its old length.
    QStringList Shown() const { return fake_.prompter.Texts(QStringLiteral("info")); }

    test::DatabaseFixture fixture_;
    test::FakeServices fake_;
};

TEST_F(UpgradeTest, ADatabaseBuiltFromTheSchemaNeedsNothingAndShowsNothing) {
    const UpgradeResult result = Run();
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.changes, 0);
    // The whole log is checked here, not just the "info" texts, so a prompt of another kind would
    // fail the test too.
    EXPECT_TRUE(fake_.prompter.Log().empty());
    EXPECT_FALSE(fake_.end.EndRequested());
}

TEST_F(UpgradeTest, TheShippedEmptyDatabaseNeedsNothing) {
    const QString shipped = QStringLiteral(QUARIN_STAGE_DIR "/data/QUARINNEW.ABS");
    ASSERT_TRUE(QFile::exists(shipped));
    const QString copy = fixture_.File(QStringLiteral("copy.abs"));
    // Works on a copy so that an upgrade could not alter the staged file.
    ASSERT_TRUE(QFile::copy(shipped, copy));
    // QFile::copy carries the permissions over, and a read-only source would give a copy the
    // upgrade cannot write to.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    auto connection = Connection::Open(copy, DatabaseKind::Main);
    EXPECT_EQ(UpgradeSchema(*connection, fake_.Get()).changes, 0);
    EXPECT_TRUE(fake_.prompter.Log().empty());
}

TEST_F(UpgradeTest, AnOlderDatabaseGetsEveryColumnAndIndexOnceAndKeepsItsRows) {
    MakeOlderVersion(fixture_.Path());
    // Inserted while the later columns are missing, so this row shows what the upgrade does to
    // existing data.
    Exec(fixture_.Path(), "INSERT INTO \"Kunden\" (\"KID\", \"Name1\") VALUES (4, 'Meier')");

    const UpgradeResult first = Run();
    EXPECT_EQ(first.error, 0);
    // 32 indexes and 8 columns are missing, yet 36 changes are expected: the columns of one table
    // count as one object, giving 32 + 4.
    EXPECT_EQ(first.changes, 36);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Database Update (36 Objects) OK!")});

    auto connection = fixture_.Open();
    for (const auto& column : kLaterColumns)
        EXPECT_TRUE(
            connection->FieldExists(QString::fromLatin1(column[0]), QString::fromLatin1(column[1])))
            << column[1];
    const Record customer = Table(*connection, u"Kunden").All().front();
    EXPECT_EQ(customer.Text(u"Name1"), QStringLiteral("Meier"));
    // An added column holds NULL in rows that were there before.
    EXPECT_TRUE(customer.Get(u"Nachname").IsNull());

    // With nothing left to add, the second run makes no change and shows no further message.
    const UpgradeResult second = Run();
    EXPECT_EQ(second.changes, 0);
    EXPECT_EQ(Shown().size(), 1);
}

TEST_F(UpgradeTest, OnlyThePinColumnMissingIsOneObject) {
    Exec(fixture_.Path(), "ALTER TABLE \"Pruefer\" DROP COLUMN \"Pin\"");
    EXPECT_EQ(Run().changes, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Database Update (1 Objects) OK!")});
}

// Databases of versions before raw records were kept lack the whole table.
TEST_F(UpgradeTest, TheRawRecordTableIsAddedWithItsIndexAsOneObject) {
    // Dropping a table in SQLite drops its indexes too, so both the table and its index MID have
    // to come back.
    Exec(fixture_.Path(), "DROP TABLE \"RawRecord\"");
    EXPECT_EQ(Run().changes, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Database Update (1 Objects) OK!")});
    auto connection = fixture_.Open();
    EXPECT_TRUE(connection->FieldExists(u"RawRecord", u"Blocks"));
    EXPECT_TRUE(connection->IndexExists(u"RawRecord", u"MID"));
    // Finding nothing on the next run proves that the index was made together with the table.
    EXPECT_EQ(Run().changes, 0);
}

TEST_F(UpgradeTest, IndexNamesAreComparedIgnoringCase) {
    Exec(fixture_.Path(), "DROP INDEX \"ix_Anlagen_NAME\"");
    // SQLite ignores case in index names, so an upgrade that took this one for missing would fail
    // when creating "ix_Anlagen_NAME".
    Exec(fixture_.Path(), "CREATE INDEX \"IX_ANLAGEN_name\" ON \"Anlagen\" (\"Name\", \"AID\")");
    EXPECT_EQ(Run().changes, 0);
}

TEST_F(UpgradeTest, ATableThatCannotBeInspectedIsError1) {
    // The missing column serves as a probe: a later step would add it, so its absence at the end
    // shows that the upgrade stopped.
    Exec(fixture_.Path(), "ALTER TABLE \"MessIn\" DROP COLUMN \"Update\"");
    auto connection = fixture_.Open();
    // UpgradeSchema is called directly on this connection instead of through Run, after the table
    // has been dropped from it.
    connection->Execute(QStringLiteral("DROP TABLE \"Pruefer\""));
    const UpgradeResult result = UpgradeSchema(*connection, fake_.Get());
    EXPECT_EQ(result.error, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Update Error 1")});
    EXPECT_TRUE(fake_.end.EndRequested());
    // The failing step stops the ones after it.
    EXPECT_FALSE(connection->FieldExists(u"MessIn", u"Update"));
}

TEST_F(UpgradeTest, ATableHeldByAnotherConnectionIsError2) {
    Exec(fixture_.Path(), "ALTER TABLE \"Pruefer\" DROP COLUMN \"Pin\"");
    SQLite::Database other(fixture_.Path().toStdString(), SQLite::OPEN_READWRITE);
    // BEGIN IMMEDIATE takes the write lock but still lets others read. The upgrade can therefore
    // inspect the table and see that Pin is missing, and fails only when it wants to change it:
    // error 2, not 1.
    other.exec("BEGIN IMMEDIATE");
    const UpgradeResult result = Run();
    // Releases the lock before the checks, since the last one opens the file again.
    other.exec("ROLLBACK");
    EXPECT_EQ(result.error, 2);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Update Error 2")});
    EXPECT_TRUE(fake_.end.EndRequested());
    EXPECT_FALSE(fixture_.Open()->FieldExists(u"Pruefer", u"Pin"));
}

TEST_F(UpgradeTest, AFailingStatementIsError3AndStopsTheRemainingSteps) {
    // Two indexes are missing so that the order can be seen: Tel fails first, and Fax must then
    // remain missing.
    Exec(fixture_.Path(), "DROP INDEX \"ix_Kunden_Tel\"");
    Exec(fixture_.Path(), "DROP INDEX \"ix_Kunden_Fax\"");
    // The index cannot be created under its name while a table has it.
    Exec(fixture_.Path(), "CREATE TABLE \"ix_Kunden_Tel\" (x)");
    const UpgradeResult result = Run();
    EXPECT_EQ(result.error, 3);
    // The failing object is not counted, and nothing before it needed a change.
    EXPECT_EQ(result.changes, 0);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Update Error 3")});
    EXPECT_TRUE(fake_.end.EndRequested());
    EXPECT_FALSE(fixture_.Open()->IndexExists(u"Kunden", u"Fax"));
}

}  // namespace
}  // namespace quarin::db
