/*
 * Checks the upkeep of a whole main database file: telling its condition, copying it for a backup,
 * restoring it, creating and moving it, and emptying it. The Add helpers write rows through Table,
 * the file operations then work on paths, and CheckDatabase or a fresh connection shows the
 * result. Customers, installations and measurements are linked by KID, AID and MID, which Counters
 * hands out in the emptying tests. Refused or failed operations must leave the earlier data as it
 * was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <thread>

#include "db/counters.h"
#include "db/database_check.h"
#include "db/database_copy.h"
#include "db/database_emptying.h"
#include "db/database_files.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

void AddCustomer(Connection& db, int kid, const QString& number) {
    Table customers(db, u"Kunden");
    Record row = customers.NewRecord();
    row.Set(u"KID", Value(kid));
    row.Set(u"Kundennr", Value(number));
    customers.Append(row);
}

void AddInstallation(Connection& db, int kid, int aid) {
    Table installations(db, u"Anlagen");
    Record row = installations.NewRecord();
    row.Set(u"KID", Value(kid));
    row.Set(u"AID", Value(aid));
    installations.Append(row);
}

// One measurement spreads over four tables: messung holds the link to the installation, and
// messwert, RawRecord and MessIn carry the same MID. Emptying has to clear them together, so each
// gets a row here.
void AddMeasurement(Connection& db, int aid, int mid) {
    Table measurements(db, u"messung");
    Record row = measurements.NewRecord();
    row.Set(u"AID", Value(aid));
    row.Set(u"MID", Value(mid));
    measurements.Append(row);
    Table values(db, u"messwert");
    Record value = values.NewRecord();
    value.Set(u"MID", Value(mid));
    value.Set(u"Nr", Value(1));
    values.Append(value);
    Table raw(db, u"RawRecord");
    Record record = raw.NewRecord();
    record.Set(u"MID", Value(mid));
    record.Set(u"Record", Value(QStringLiteral("|000101\\000000\\021260305101200|")));
    raw.Append(record);
    Table transfer(db, u"MessIn");
    Record in = transfer.NewRecord();
    // ID is 1 on each call, so the rows of several measurements differ here only in MID.
    in.Set(u"ID", Value(1));
    in.Set(u"MID", Value(mid));
    transfer.Append(in);
}

std::int64_t Rows(Connection& db, const char16_t* table) {
    return Table(db, table).Count();
}

void WriteText(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// --- Prüfen ---------------------------------------------------------------

TEST(DatabaseCheck, TellsFilesApart) {
    test::DatabaseFixture fixture;
    {
        auto db = fixture.Open();
        AddCustomer(*db, 1, QStringLiteral("0000001"));
        AddInstallation(*db, 1, 1);
        AddInstallation(*db, 1, 2);
        AddMeasurement(*db, 1, 1);
    }
    const DatabaseCheck healthy = CheckDatabase(fixture.Path());
    EXPECT_EQ(healthy.verdict, CheckVerdict::Healthy);
    EXPECT_EQ(healthy.installations, 2);
    EXPECT_EQ(healthy.customers, 1);
    EXPECT_EQ(healthy.measurements, 1);

    EXPECT_EQ(CheckDatabase(fixture.File(QStringLiteral("none.abs"))).verdict,
              CheckVerdict::NotFound);

    const QString text = fixture.File(QStringLiteral("notes.abs"));
    WriteText(text, "Kundenliste\nMeier;Hauptstrasse 1\n");
    EXPECT_EQ(CheckDatabase(text).verdict, CheckVerdict::NotADatabase);

    // An SQLite file of some other program is no database of ours either.
    const QString foreign = fixture.File(QStringLiteral("foreign.abs"));
    {
        SQLite::Database other(foreign.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE songs (title TEXT)");
    }
    EXPECT_EQ(CheckDatabase(foreign).verdict, CheckVerdict::NotADatabase);
    // Nor one of a predecessor tool, which shares a few table names.
    const QString tool = fixture.File(QStringLiteral("RqTools13.abs"));
    {
        SQLite::Database other(tool.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Anlagen, messung, messwert and Hcheck are table names of our schema too, but the columns
        // differ: messung has neither AID nor MID here. The verdict must therefore rest on more
        // than finding some known names.
        other.exec(
            "CREATE TABLE Anlagen (KndNr TEXT); CREATE TABLE messung (ID INTEGER); "
            "CREATE TABLE messwert (MasterID INTEGER); CREATE TABLE Hcheck (id INTEGER)");
    }
    EXPECT_EQ(CheckDatabase(tool).verdict, CheckVerdict::NotADatabase);

    {
        auto db = fixture.Open();
        // Now the fixture's own file loses two tables. It still counts as one of ours, and the
        // result names what is missing instead of rejecting the file as foreign.
        db->Execute(QStringLiteral("DROP TABLE \"Hcheck\""));
        db->Execute(QStringLiteral("DROP TABLE \"MessIn\""));
    }
    const DatabaseCheck lacking = CheckDatabase(fixture.Path());
    EXPECT_EQ(lacking.verdict, CheckVerdict::MissingTables);
    EXPECT_EQ(lacking.missingTables,
              (QStringList{QStringLiteral("Hcheck"), QStringLiteral("MessIn")}));
}

TEST(DatabaseCheck, ChecksTheFileTheProgramHoldsOpen) {
    test::DatabaseFixture fixture;
    auto held = fixture.Open();
    // This unit is never committed, so the new customer stays visible to the held connection
    // alone. Being declared after it, the unit is also destroyed before the connection it refers
    // to.
    Transaction unit(*held);
    AddCustomer(*held, 1, QStringLiteral("0000001"));
    // The uncommitted customer is not counted, and the check does not wait
    // for the writer.
    const DatabaseCheck check = CheckDatabase(fixture.Path());
    EXPECT_EQ(check.verdict, CheckVerdict::Healthy);
    EXPECT_EQ(check.customers, 0);
}

// --- Datensicherung -------------------------------------------------------

TEST(DatabaseBackup, CopyWhileAnotherConnectionWritesIsConsistent) {
    test::DatabaseFixture fixture;
    constexpr int kBatch = 25;
    // The main thread ends the writer through stop, and batches counts committed units only, as it
    // goes up after Commit. Both are atomic because two threads use them.
    std::atomic<bool> stop{false};
    std::atomic<int> batches{0};
    std::thread writer([&] {
        auto db = fixture.Open();
        Table values(*db, u"messwert");
        while (!stop) {
            Transaction unit(*db);
            for (int i = 0; i < kBatch; ++i) {
                Record row = values.NewRecord();
                row.Set(u"MID", Value(batches.load()));
                row.Set(u"Nr", Value(i));
                row.Set(u"Wert", Value(QStringLiteral("12,5")));
                values.Append(row);
            }
            unit.Commit();
            ++batches;
        }
    });
    // Twenty finished batches put at least 500 rows into the file, so the copy starts with data
    // present and the writer still busy.
    while (batches < 20)
        std::this_thread::yield();
    const QString copy = fixture.File(QStringLiteral("QUARIN18_202612251200.abs"));
    CopyDatabaseFile(fixture.Path(), copy);
    // The writer is stopped only after the copy is done, so that writing can go on during the
    // whole copy. The join must come before the thread object is destroyed, which would otherwise
    // end the program.
    stop = true;
    writer.join();

    SQLite::Database raw(copy.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(raw.execAndGet("PRAGMA integrity_check").getString(), "ok");
    const std::int64_t rows = raw.execAndGet("SELECT COUNT(*) FROM messwert").getInt64();
    EXPECT_GT(rows, 0);
    // Whole units only: never half a batch.
    EXPECT_EQ(rows % kBatch, 0);
    EXPECT_NO_THROW(Connection::Open(copy, DatabaseKind::Main));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".part")));
}

TEST(DatabaseBackup, NeverWritesOntoItsSource) {
    test::DatabaseFixture fixture;
    EXPECT_THROW(CopyDatabaseFile(fixture.Path(), fixture.Path()), DbError);
    EXPECT_EQ(CheckDatabase(fixture.Path()).verdict, CheckVerdict::Healthy);
}

TEST(DatabaseBackup, ProposedNameAndCompatibleNames) {
    // The folder and the base name stay, the time is added as year, month, day, hour and minute
    // with leading zeros, and the ending is in lower case: 7 March 2026, 09:05 gives 202603070905.
    EXPECT_EQ(ProposedBackupPath(QStringLiteral("/data/QUARIN18.ABS"),
                                 QDateTime(QDate(2026, 3, 7), QTime(9, 5))),
              QStringLiteral("/data/QUARIN18_202603070905.abs"));
    // Folder and letter case do not matter, but the file name has to begin with the base name of
    // the database. "Firma_QUARIN18" merely contains it and is turned down.
    EXPECT_TRUE(IsBackupOf(QStringLiteral("/b/QUARIN18_202603070905.abs"),
                           QStringLiteral("/data/QUARIN18.ABS")));
    EXPECT_TRUE(
        IsBackupOf(QStringLiteral("/b/quarin18.abs"), QStringLiteral("/data/QUARIN18.ABS")));
    EXPECT_FALSE(
        IsBackupOf(QStringLiteral("/b/Firma_QUARIN18.abs"), QStringLiteral("/data/QUARIN18.ABS")));
    EXPECT_FALSE(
        IsBackupOf(QStringLiteral("/b/QUARIN17.abs"), QStringLiteral("/data/QUARIN18.ABS")));
}

// --- Datenrücksicherung ---------------------------------------------------

TEST(DatabaseRestore, ReplacesTheMainFileWithTheBackup) {
    test::DatabaseFixture fixture;
    const QString backup = fixture.File(QStringLiteral("QUARIN18_202601010000.abs"));
    {
        auto db = fixture.Open();
        AddCustomer(*db, 1, QStringLiteral("0000001"));
    }
    CopyDatabaseFile(fixture.Path(), backup);
    {
        auto db = fixture.Open();
        // The second customer comes after the backup, so a count of 1 after the restore proves
        // that the content of the backup replaced the file.
        AddCustomer(*db, 2, QStringLiteral("0000002"));
    }
    // Both connections above are closed by now, so neither holds the main file while it is
    // replaced.
    RestoreDatabaseFile(backup, fixture.Path());
    auto db = fixture.Open();
    EXPECT_EQ(Rows(*db, u"Kunden"), 1);
    EXPECT_FALSE(QFileInfo::exists(fixture.Path() + QStringLiteral(".restore")));
}

TEST(DatabaseRestore, FailedRestoreLeavesThePreviousDatabase) {
    test::DatabaseFixture fixture;
    {
        auto db = fixture.Open();
        AddCustomer(*db, 1, QStringLiteral("0000001"));
    }
    const QString notADatabase = fixture.File(QStringLiteral("QUARIN18_text.abs"));
    WriteText(notADatabase, QByteArray(4096, 'x'));
    EXPECT_THROW(RestoreDatabaseFile(notADatabase, fixture.Path()), DbError);

    // A database of ours that lacks tables is refused as well.
    test::DatabaseFixture old(DatabaseKind::Main, QStringLiteral("QUARIN18_old.abs"));
    {
        auto db = old.Open();
        db->Execute(QStringLiteral("DROP TABLE \"Hcheck\""));
    }
    EXPECT_THROW(RestoreDatabaseFile(old.Path(), fixture.Path()), DbError);
    EXPECT_THROW(
        RestoreDatabaseFile(fixture.File(QStringLiteral("QUARIN18_none.abs")), fixture.Path()),
        DbError);

    auto db = fixture.Open();
    EXPECT_EQ(Rows(*db, u"Kunden"), 1);
    EXPECT_FALSE(QFileInfo::exists(fixture.Path() + QStringLiteral(".restore")));
}

// --- Neue Datenbank, verschieben -----------------------------------------

TEST(DatabaseFiles, NewDatabaseFromTheEmptyOneRefusesAnExistingFile) {
    test::DatabaseFixture initial(DatabaseKind::Main, QStringLiteral("QUARINNEW.ABS"));
    // The test creates neither "new" nor "folder", so the call has to make the path as well.
    const QString target = initial.File(QStringLiteral("new/folder/QUARIN18.ABS"));
    CreateMainDatabaseFrom(initial.Path(), target);
    EXPECT_EQ(CheckDatabase(target).verdict, CheckVerdict::Healthy);
    {
        auto db = Connection::Open(target, DatabaseKind::Main);
        // The customer marks the first database: if the second call overwrote it, the count would
        // fall back to 0.
        AddCustomer(*db, 1, QStringLiteral("0000001"));
    }
    EXPECT_THROW(CreateMainDatabaseFrom(initial.Path(), target), DbError);
    EXPECT_EQ(CheckDatabase(target).customers, 1);
}

TEST(DatabaseFiles, MoveCopiesDatabasePicturesAndImportsAndKeepsTheOld) {
    test::DatabaseFixture fixture;
    {
        auto db = fixture.Open();
        AddCustomer(*db, 1, QStringLiteral("0000001"));
    }
    const QString pics = fixture.File(QStringLiteral("pics"));
    const QString imports = fixture.File(QStringLiteral("ImportBak"));
    QDir().mkpath(pics);
    QDir().mkpath(imports);
    // Each folder arrives under the target with its own name. From pics only the picture is copied
    // and notes.txt is left out, while export.xml in ImportBak does come along.
    WriteText(pics + QStringLiteral("/R0512251200_P1.jpg"), "jpeg");
    WriteText(pics + QStringLiteral("/notes.txt"), "not a picture");
    WriteText(imports + QStringLiteral("/export.xml"), "<xml/>");

    const QString target = fixture.File(QStringLiteral("elsewhere"));
    const QString moved = MoveMainDatabase(fixture.Path(), {pics, imports}, target);
    EXPECT_EQ(moved, target + QStringLiteral("/QUARIN18.ABS"));
    EXPECT_EQ(CheckDatabase(moved).customers, 1);
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/pics/R0512251200_P1.jpg")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/pics/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/ImportBak/export.xml")));
    EXPECT_EQ(CheckDatabase(fixture.Path()).customers, 1);
}

// --- Datenbank leeren -----------------------------------------------------

class EmptyingTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = fixture_.Open();
        Counters counters(*db_);
        // Three rounds give the ids 1 to 3 for customers, installations and measurements alike, so
        // i can serve as the id of the customer and installation made in the same round.
        for (int i = 1; i <= 3; ++i) {
            AddCustomer(*db_, counters.NextId(QStringLiteral("KID")),
                        QStringLiteral("000000%1").arg(i));
            AddInstallation(*db_, i, counters.NextId(QStringLiteral("AID")));
            AddMeasurement(*db_, i, counters.NextId(QStringLiteral("MID")));
        }
        // TID is set to 7 so that a restart at 1 can be told from a counter that was never used.
        counters.SetId(QStringLiteral("TID"), 7);
        Table kundenin(*db_, u"Kundenin");
        Record in = kundenin.NewRecord();
        in.Set(u"ID", Value(1));
        in.Set(u"MID", Value(3));
        kundenin.Append(in);
        Settings settings(db_.get());
        settings.WriteSetting(QStringLiteral("RQ110IMPORT"), QStringLiteral("RqTools13.abs"));
        settings.WriteSetting(QStringLiteral("TD6IMPORT"), QStringLiteral("TD6Tools13.abs"));
    }

    // The "?" is handed in as the fallback, so an entry that is gone can be told from one that is
    // stored empty.
    QString Setting(const char* name) {
        return Settings(db_.get()).ReadSetting(QString::fromLatin1(name), QStringLiteral("?"));
    }

    // Members are destroyed in reverse order, so db_ closes before fixture_ goes.
    test::DatabaseFixture fixture_;
    std::unique_ptr<Connection> db_;
};

TEST_F(EmptyingTest, OnlyMeasurementsRestartsTheirCountersAndKeepsCustomers) {
    // The first flag stands for the measurements, the second for the customers.
    EmptyDatabase(*db_, {true, false});
    for (const char16_t* table :
         {u"messung", u"messwert", u"Hcheck", u"MessIn", u"Kundenin", u"RawRecord"})
        EXPECT_EQ(Rows(*db_, table), 0) << QString::fromUtf16(table).toStdString();
    EXPECT_EQ(Rows(*db_, u"Kunden"), 3);
    EXPECT_EQ(Rows(*db_, u"Anlagen"), 3);
    Counters counters(*db_);
    // NextId also moves the counter on, so each name is asked once here. KID goes on at 4 because
    // customers 1 to 3 are still there and their ids must not be handed out twice.
    EXPECT_EQ(counters.NextId(QStringLiteral("MID")), 1);
    EXPECT_EQ(counters.NextId(QStringLiteral("TID")), 1);
    EXPECT_EQ(counters.NextId(QStringLiteral("KID")), 4);
    EXPECT_EQ(Table(*db_, u"Kunden")
                  .All(Table(*db_, u"Kunden").ByIndex(u"Kundennr"))
                  .front()
                  .Text(u"Kundennr"),
              QStringLiteral("0000001"));
    EXPECT_EQ(Setting("RQ110IMPORT"), QStringLiteral("RqTools13.abs"));
}

TEST_F(EmptyingTest, OnlyCustomersUnassignsTheMeasurementsThatStay) {
    EmptyDatabase(*db_, {false, true});
    EXPECT_EQ(Rows(*db_, u"Kunden"), 0);
    EXPECT_EQ(Rows(*db_, u"Anlagen"), 0);
    EXPECT_EQ(Rows(*db_, u"messung"), 3);
    Counters counters(*db_);
    const int aid = counters.NextId(QStringLiteral("AID"));
    EXPECT_EQ(aid, 1);
    // The new installation 1 must not find the old installation 1's measurement.
    const Table measurements(*db_, u"messung");
    EXPECT_EQ(measurements.CountRange(measurements.ByIndex(u"ID"), {Value(aid)}), 0);
    // All three measurements are found under AID 0 instead: they are unassigned, not deleted.
    EXPECT_EQ(measurements.CountRange(measurements.ByIndex(u"ID"), {Value(0)}), 3);
    EXPECT_EQ(counters.NextId(QStringLiteral("KID")), 1);
    EXPECT_EQ(counters.NextId(QStringLiteral("MID")), 4);
    EXPECT_EQ(Setting("TD6IMPORT"), QStringLiteral("TD6Tools13.abs"));
}

TEST_F(EmptyingTest, BothLetThePredecessorToolsBeTakenOverAgain) {
    EmptyDatabase(*db_, {true, true});
    EXPECT_EQ(Rows(*db_, u"Kunden"), 0);
    EXPECT_EQ(Rows(*db_, u"messung"), 0);
    // The import entries are blanked only when both groups go; the tests with a single flag still
    // find the stored name.
    EXPECT_EQ(Setting("RQ110IMPORT"), QString());
    EXPECT_EQ(Setting("TD6IMPORT"), QString());
}

TEST_F(EmptyingTest, AFailureDeletesNothing) {
    // The trigger makes SQLite refuse the first row deleted from Anlagen. RAISE(ABORT) undoes just
    // the failing statement, so anything deleted before it comes back only if the whole emptying
    // runs in one transaction that is rolled back.
    db_->Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"Anlagen\" BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(EmptyDatabase(*db_, {true, true}), DbError);
    EXPECT_EQ(Rows(*db_, u"Kunden"), 3);
    EXPECT_EQ(Rows(*db_, u"messung"), 3);
    EXPECT_EQ(Rows(*db_, u"MessIn"), 3);
    // CurrentId reads the counter without moving it on, and 3 is the last MID that SetUp took.
    EXPECT_EQ(Counters(*db_).CurrentId(QStringLiteral("MID")), 3);
    EXPECT_EQ(Setting("RQ110IMPORT"), QStringLiteral("RqTools13.abs"));
}

}  // namespace
}  // namespace quarin::db
