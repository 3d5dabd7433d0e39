/*
 * Checks the named texts of Settings, kept in table Ini, and the named numbers of Counters, kept
 * in table Id. Reading a setting falls back to the caller's default, whereas writing one or
 * advancing a counter raises DbError when the database does not allow it. Both classes work on a
 * connection the test owns, which must stay open while they are used. Further connections to the
 * same file show what was really stored and how read-only access behaves.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "db/counters.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "db/table.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

class SettingsTest : public testing::Test {
protected:
    test::DatabaseFixture fixture_;
    // Declared after fixture_, which opens it; destruction in reverse order closes the connection
    // first.
    std::unique_ptr<Connection> db_ = fixture_.Open();
};

TEST_F(SettingsTest, ReadGivesTheDefaultWithoutADatabaseOrARow) {
    const Settings unavailable(nullptr);
    EXPECT_EQ(unavailable.ReadSetting(QStringLiteral("KNDSTELLEN"), QStringLiteral("7")),
              QStringLiteral("7"));
    const Settings settings(db_.get());
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("DATABASESTATE"), QStringLiteral("NEW")),
              QStringLiteral("NEW"));
}

TEST_F(SettingsTest, ARowWithAnEmptyValueGivesTheEmptyText) {
    Settings settings(db_.get());
    settings.WriteSetting(QStringLiteral("CloudExport"), QString());
    // An existing row wins over the default even when its value is empty, so "/x" is not returned.
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("CloudExport"), QStringLiteral("/x")), QString());
}

TEST_F(SettingsTest, WriteChangesTheOneRowOfTheName) {
    Settings settings(db_.get());
    settings.WriteSetting(QStringLiteral("KNDSTELLEN"), QStringLiteral("9"));
    settings.WriteSetting(QStringLiteral("KNDSTELLEN"), QStringLiteral("12"));
    settings.WriteSetting(QStringLiteral("ANLSTELLEN"), QStringLiteral("3"));
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("KNDSTELLEN"), QStringLiteral("7")),
              QStringLiteral("12"));
    // Three writes leave two rows, as the second KNDSTELLEN replaced the first.
    EXPECT_EQ(Table(*db_, u"Ini").Count(), 2);
    // Another connection sees it at once: each write is posted.
    EXPECT_EQ(Settings(fixture_.Open().get())
                  .ReadSetting(QStringLiteral("ANLSTELLEN"), QStringLiteral("2")),
              QStringLiteral("3"));
}

TEST_F(SettingsTest, ReadNeverFailsOnABrokenDatabase) {
    // Without the table, reading hides the failure behind the default, but writing has to report
    // it, or a value would be lost unnoticed.
    db_->Execute(QStringLiteral("DROP TABLE \"Ini\""));
    const Settings settings(db_.get());
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("KNDNUM"), QStringLiteral("1")),
              QStringLiteral("1"));
    EXPECT_THROW(Settings(db_.get()).WriteSetting(QStringLiteral("KNDNUM"), QStringLiteral("0")),
                 DbError);
}

TEST_F(SettingsTest, LongValuesAreCutToTheFieldWidth) {
    Settings settings(db_.get());
    settings.WriteSetting(QStringLiteral("CloudImport"), QString(130, u'd'));
    // 130 characters go in and the first 120 come back, the width of Ini.Wert.
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("CloudImport"), QString()), QString(120, u'd'));
}

class CountersTest : public SettingsTest {};

TEST_F(CountersTest, NextIdStartsAtOneAndCounts) {
    Counters counters(*db_);
    EXPECT_EQ(counters.NextId(QStringLiteral("KID")), 1);
    EXPECT_EQ(counters.NextId(QStringLiteral("KID")), 2);
    EXPECT_EQ(counters.NextId(QStringLiteral("AID")), 1);
    // CurrentId reads without counting on, and the AID counter in between has not touched KID.
    EXPECT_EQ(counters.CurrentId(QStringLiteral("KID")), 2);
}

TEST_F(CountersTest, SetIdZeroMakesTheNextIdOne) {
    Counters counters(*db_);
    // The stored number is the last one given out, so 41 leads to 42 and 0 leads to 1.
    counters.SetId(QStringLiteral("MID"), 41);
    EXPECT_EQ(counters.NextId(QStringLiteral("MID")), 42);
    counters.SetId(QStringLiteral("MID"), 0);
    EXPECT_EQ(counters.NextId(QStringLiteral("MID")), 1);
}

TEST_F(CountersTest, CurrentIdOfAMissingCounterCreatesItWithOne) {
    Counters counters(*db_);
    // Asking first uses up the 1: the counter is created with it, so the following NextId gives 2,
    // where a fresh counter would give 1.
    EXPECT_EQ(counters.CurrentId(QStringLiteral("TID")), 1);
    EXPECT_EQ(Table(*db_, u"Id").Count(), 1);
    EXPECT_EQ(counters.NextId(QStringLiteral("TID")), 2);
}

TEST_F(CountersTest, NextIdOnAReadOnlyDatabaseRaisesAndChangesNothing) {
    Counters(*db_).SetId(QStringLiteral("KID"), 5);
    auto readOnly = fixture_.Open(true);
    Counters counters(*readOnly);
    EXPECT_THROW(counters.NextId(QStringLiteral("KID")), DbError);
    // A failed NextId must not leave a transaction open on the connection, or later work would run
    // inside it.
    EXPECT_EQ(readOnly->TransactionDepth(), 0);
    EXPECT_EQ(Counters(*db_).CurrentId(QStringLiteral("KID")), 5);
    // Settings still read from it.
    EXPECT_EQ(Settings(readOnly.get()).ReadSetting(QStringLiteral("X"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(CountersTest, AFileWithoutWritePermissionCountsAsReadOnly) {
    // Closes the writable connection first, so that the file is opened only under the new
    // permissions.
    db_.reset();
    QFile::setPermissions(fixture_.Path(), QFile::ReadOwner);
    // Root ignores file permissions: then the file is writable after all and
    // the connection must say so.
    const bool writable = QFile(fixture_.Path()).open(QIODevice::WriteOnly | QIODevice::Append);
    // The probe above opens with Append because WriteOnly alone would empty the database file.
    auto connection = fixture_.Open();
    EXPECT_EQ(connection->IsReadOnly(), !writable);
    if (writable) {
        EXPECT_EQ(Counters(*connection).NextId(QStringLiteral("KID")), 1);
    } else {
        EXPECT_THROW(Counters(*connection).NextId(QStringLiteral("KID")), DbError);
    }
}

}  // namespace
}  // namespace quarin::db
