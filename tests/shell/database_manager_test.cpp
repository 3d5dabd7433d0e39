/*
 * Drives the database manager and its upkeep functions (backup, restore, emptying) against real
 * database files in a temporary home. A test queues the user's answers in the scripted prompter,
 * calls the manager, then checks the prompts shown, the notices collected and the state of the
 * files. Show disconnects the main database held by the data module, and Close connects it again
 * and tells whether the database was changed for another or restored. Configuration, services and
 * data module are shared between the fixture and the managers it builds, so a path set by the
 * manager is at once visible to the checks.
 */
#include "shell/database_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/program_end.h"
#include "base/progress.h"
#include "base/transfer_log.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/database_copy.h"
#include "db/db_fixture.h"
#include "db/password_hash.h"
#include "db/table.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// A main database in the data folder of a temporary home, the shipped empty
// database in the program folder, and the manager over them.
class DatabaseManagerTest : public ::testing::Test {
protected:
    // Builds the state the tests count on: two customers, two measurements, no rows in other
    // tables, and an empty database in the program folder. The folders have to exist before the
    // database files are created in them.
    void SetUp() override {
        QDir().mkpath(home_.File(QStringLiteral("data/pics")));
        QDir().mkpath(home_.File(QStringLiteral("program/data")));
        config_.ProgramFolder = home_.File(QStringLiteral("program/"));
        config_.DataFolder = home_.File(QStringLiteral("data/"));
        config_.PicturesFolder = home_.File(QStringLiteral("data/pics/"));
        config_.ImportBackupFolder = home_.File(QStringLiteral("data/ImportBak/"));
        config_.MainDatabasePath = home_.File(QStringLiteral("data/QUARIN18.ABS"));
        db::Connection::Create(config_.MainDatabasePath, db::DatabaseKind::Main);
        db::Connection::Create(home_.File(QStringLiteral("program/data/QUARINNEW.ABS")),
                               db::DatabaseKind::Main);
        auto db = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
        db::Counters counters(*db);
        db::Table customers(*db, u"Kunden");
        db::Table measurements(*db, u"messung");
        for (int i = 1; i <= 2; ++i) {
            db::Record customer = customers.NewRecord();
            customer.Set(u"KID", db::Value(counters.NextId(QStringLiteral("KID"))));
            // Gives the numbers 0000121 and 0000122; the emptying test looks for the first of
            // them.
            customer.Set(u"Kundennr", db::Value(QStringLiteral("000012%1").arg(i)));
            customers.Append(customer);
            db::Record measurement = measurements.NewRecord();
            measurement.Set(u"MID", db::Value(counters.NextId(QStringLiteral("MID"))));
            measurements.Append(measurement);
        }
        // Moves a counter off its start without adding a row, so the emptying test can tell that
        // it was set back: its next id is then 1 and not a number above 5.
        counters.SetId(QStringLiteral("TID"), 5);
    }

    // The default is an empty code, with which nothing can be emptied. The callback stores each
    // notice in notices_ through this, so a manager must not outlive the fixture.
    DatabaseManager Manager(const QString& code = QString()) {
        return DatabaseManager(config_, services_, data_, code,
                               [this](const QStringList& lines) { notices_.push_back(lines); });
    }

    // Opens its own connection on whatever MainDatabasePath says now. After a move or a new
    // database it therefore counts in the newly activated file, and it works while data_ is
    // disconnected.
    std::int64_t Rows(const char16_t* table) {
        auto db = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
        return db::Table(*db, table).Count();
    }

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse. The references and services_ need fakes_, data_ needs config_ and services_, and
    // home_ comes first so that the temporary home outlasts everything that uses files in it.
    test::TempHome home_;
    GlobalConfig config_;
    test::FakeServices fakes_;
    test::ScriptedPrompter& prompter_ = fakes_.prompter;
    test::FakeClock& clock_ = fakes_.clock;
    Services services_ = fakes_.Get();
    DataModule data_{config_, services_};
    std::vector<QStringList> notices_;
};

// An open view gives true and one error message. Without one the answer is false and nothing more
// is shown, which is why the log still holds a single entry.
TEST_F(DatabaseManagerTest, RefusedWhileAViewIsOpen) {
    EXPECT_TRUE(RefuseWhileViewsOpen(true, services_));
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@CLOSEWINDOWS")});
    EXPECT_FALSE(RefuseWhileViewsOpen(false, services_));
    EXPECT_EQ(prompter_.Log().size(), 1u);
}

// A file that is no database must give a notice, not a failure, and checking it must leave the
// configured database alone.
TEST_F(DatabaseManagerTest, CheckOfAForeignFileAndClosingReconnectsThePrevious) {
    ASSERT_TRUE(data_.Reconnect());
    DatabaseManager manager = Manager();
    manager.Show();
    // Show has let go of the connection made by Reconnect; Close has to bring it back.
    EXPECT_EQ(data_.Main(), nullptr);
    const QString foreign = home_.File(QStringLiteral("Kunden.csv"));
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Kundennr;Name1\n0000001;Meier\n");
    }
    manager.Check(foreign);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], (QStringList{QStringLiteral("|Sb14|T@DATENBANK|N|SN10|T ") + foreign,
                                        QStringLiteral("|N|N|SN12|T@DATENBANKKANNNICHT"),
                                        QStringLiteral("|Y100|X400|B1OK")}));
    // False because nothing was activated. The previous database is connected again all the same,
    // as the next lines check.
    EXPECT_FALSE(manager.Close());
    ASSERT_NE(data_.Main(), nullptr);
    EXPECT_EQ(data_.Main()->Path(), config_.MainDatabasePath);
    EXPECT_FALSE(config_.DatabaseUnavailable);
}

// The first notice line is left out of the comparison. The counts follow from SetUp: no rows for
// @ANLAGEN, two customers and two measurements.
TEST_F(DatabaseManagerTest, CheckOfTheCurrentDatabaseCountsItsRows) {
    DatabaseManager manager = Manager();
    manager.Show();
    manager.Check(manager.CurrentPath());
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].mid(1),
              (QStringList{QStringLiteral("|N|N|SN12|T@ANLAGEN|X150|T    0 @DATENSAETZE"),
                           QStringLiteral("|N|T@KUNDEN|X150|T    2 @DATENSAETZE"),
                           QStringLiteral("|N|T@MESSUNGEN|X150|T    2 @DATENSAETZE"),
                           QStringLiteral("|Y100|X400|B1OK")}));
}

// The path is spelled differently but leads to the current data folder, so the refusal has to
// compare resolved folders. A plain text comparison would let the move copy the database onto
// itself.
TEST_F(DatabaseManagerTest, MoveIntoTheSameFolderIsRefused) {
    DatabaseManager manager = Manager();
    manager.Show();
    manager.MoveTo(home_.File(QStringLiteral("data/../data")));
    EXPECT_EQ(prompter_.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@AKTUELLEDATENBANKIMORDNER")});
    EXPECT_FALSE(manager.Activated());
}

// Follows a move from start to end: the database and its pictures are copied, then configuration
// and stored settings point to the copy. The target folder does not exist beforehand and is two
// levels deep, so it has to be created on the way.
TEST_F(DatabaseManagerTest, MoveCopiesAndActivatesTheCopy) {
    {
        QFile picture(config_.PicturesFolder + QStringLiteral("R0312050607_P1.jpg"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }
    DatabaseManager manager = Manager();
    manager.Show();
    prompter_.QueueYesNo(true);
    const QString target = home_.File(QStringLiteral("nas/quarin"));
    manager.MoveTo(target);
    EXPECT_TRUE(manager.Activated());
    EXPECT_EQ(config_.MainDatabasePath, target + QStringLiteral("/QUARIN18.ABS"));
    // The target was passed without a closing slash; both the configuration and the stored setting
    // carry exactly one.
    EXPECT_EQ(config_.DataFolder, target + u'/');
    EXPECT_EQ(prefs::DataPath(), target + u'/');
    EXPECT_EQ(prefs::DatabaseFileName(), QStringLiteral("QUARIN18.ABS"));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/pics/R0312050607_P1.jpg")));
    EXPECT_EQ(Rows(u"Kunden"), 2);
    EXPECT_TRUE(notices_.back()[1].contains(QStringLiteral("@AKTIVIERT!")));
    // True this time, since another database was activated, and the data module is now connected
    // to the copy.
    EXPECT_TRUE(manager.Close());
    EXPECT_EQ(data_.Main()->Path(), config_.MainDatabasePath);
}

// The first half checks that the refusal leaves the two existing customers in place. The second
// shows that the same manager can still create a database in a new folder.
TEST_F(DatabaseManagerTest, NewDatabaseWhereOneExistsIsRefused) {
    DatabaseManager manager = Manager();
    manager.Show();
    manager.CreateNew(home_.File(QStringLiteral("data")));
    EXPECT_EQ(prompter_.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@AKTUELLEDATENBANKIMORDNER")});
    EXPECT_EQ(Rows(u"Kunden"), 2);
    EXPECT_FALSE(manager.Activated());

    prompter_.QueueYesNo(true);
    const QString folder = home_.File(QStringLiteral("neu/2027"));
    manager.CreateNew(folder);
    EXPECT_TRUE(manager.Activated());
    // The new file takes the name QUARIN18.ABS, not that of the shipped QUARINNEW.ABS.
    EXPECT_EQ(config_.MainDatabasePath, folder + QStringLiteral("/QUARIN18.ABS"));
    EXPECT_EQ(Rows(u"Kunden"), 0);
}

// The messages are compared in call order: first the missing file, then the one already in use.
// Neither call may count as an activation.
TEST_F(DatabaseManagerTest, ActivateRefusesMissingAndCurrentFiles) {
    DatabaseManager manager = Manager();
    manager.Show();
    manager.Activate(home_.File(QStringLiteral("none.abs")));
    manager.Activate(config_.MainDatabasePath);
    EXPECT_EQ(
        prompter_.Texts(QStringLiteral("info")),
        (QStringList{QStringLiteral("@FILENOTFOUND!"), QStringLiteral("@DATEIBEREITSAKTIVIERT")}));
    EXPECT_FALSE(manager.Activated());
}

// The backup is copied while the database is still good, and only then is the original overwritten
// with 8192 zero bytes. Reconnect then fails and sets DatabaseUnavailable, as at a start with a
// damaged file.
TEST_F(DatabaseManagerTest, RestoreOverAnUnusableDatabaseFinishesTheStart) {
    const QString backup = home_.File(QStringLiteral("QUARIN18_202601010000.abs"));
    db::CopyDatabaseFile(config_.MainDatabasePath, backup);
    {
        QFile broken(config_.MainDatabasePath);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(QByteArray(8192, '\0'));
    }
    EXPECT_FALSE(data_.Reconnect());
    EXPECT_TRUE(config_.DatabaseUnavailable);
    DatabaseManager manager = Manager();
    manager.Show();
    prompter_.QueueFile(backup);
    prompter_.QueueYesNo(true);
    ASSERT_TRUE(manager.Upkeep().Restore());
    // After a restore Close reports true although the path is unchanged, and the successful
    // connection clears DatabaseUnavailable.
    EXPECT_TRUE(manager.Close());
    EXPECT_FALSE(config_.DatabaseUnavailable);
    EXPECT_EQ(db::Table(*data_.Main(), u"Kunden").Count(), 2);
}

// The file is a faithful copy of the current database, so its content gives no ground for refusal.
// Only the name differs: Firma2 stands before the underscore where QUARIN18 is expected.
TEST_F(DatabaseManagerTest, RestoreOfAnotherBaseNameIsRefused) {
    const QString other = home_.File(QStringLiteral("Firma2_202601010000.abs"));
    db::CopyDatabaseFile(config_.MainDatabasePath, other);
    DatabaseManager manager = Manager();
    manager.Show();
    prompter_.QueueFile(other);
    prompter_.QueueYesNo(true);
    EXPECT_FALSE(manager.Upkeep().Restore());
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@SICHERUNGSDATEINICHTKOMPATIBEL")});
}

TEST_F(DatabaseManagerTest, BackupAndRestoreWhileTheProgramHoldsTheDatabase) {
    // The takeover window keeps the main database connected.
    ASSERT_TRUE(data_.Reconnect());
    // The backup name below carries this moment as year, month, day, hour and minute:
    // 202612241830.
    clock_.Set(QDateTime(QDate(2026, 12, 24), QTime(18, 30)));
    DatabaseUpkeep upkeep(config_, services_, data_, QString());
    const QString backup = home_.File(QStringLiteral("data/QUARIN18_202612241830.abs"));
    prompter_.QueueFile(backup);
    ASSERT_TRUE(upkeep.Backup());
    EXPECT_EQ(prompter_.Log().front().text, QStringLiteral("@DATENSICHERUNG"));
    // Emptied after the backup, so the two customers counted at the end can only come from the
    // restored file.
    db::Table(*data_.Main(), u"Kunden").Empty();

    prompter_.QueueFile(backup);
    prompter_.QueueYesNo(true);
    ASSERT_TRUE(upkeep.Restore());
    // Main is asked for again because the restore replaces the file beneath the connection; a
    // pointer kept from before must not be relied on.
    ASSERT_NE(data_.Main(), nullptr);
    EXPECT_EQ(db::Table(*data_.Main(), u"Kunden").Count(), 2);
}

// The prompter hands out answers in the order they were queued, so the sequence below is also the
// sequence of questions.
TEST_F(DatabaseManagerTest, EmptyingOnlyMeasurementsWithTheCode) {
    DatabaseManager manager = Manager(db::ProtectPassword(u"47110"));
    manager.Show();
    prompter_.QueueYesNo(true);                    // the warning
    prompter_.QueueText(QStringLiteral("47110"));  // the code
    prompter_.QueueYesNo(true);                    // measurements
    prompter_.QueueYesNo(false);                   // customers
    ASSERT_TRUE(manager.Upkeep().Empty());
    EXPECT_TRUE(prompter_.AllAnswersUsed());
    EXPECT_EQ(Rows(u"messung"), 0);
    EXPECT_EQ(Rows(u"Kunden"), 2);
    auto db = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
    db::Counters counters(*db);
    // With the measurements gone their counter starts over, so the next id is 1 and not 3. TID,
    // set to 5 in SetUp, starts over too.
    EXPECT_EQ(counters.NextId(QStringLiteral("MID")), 1);
    EXPECT_EQ(counters.NextId(QStringLiteral("TID")), 1);
    const db::Table customers(*db, u"Kunden");
    // Ordered by customer number, the first row is still 0000121: customers whose question was
    // answered with no keep their data.
    EXPECT_EQ(customers.All(customers.ByIndex(u"Kundennr")).front().Text(u"Kundennr"),
              QStringLiteral("0000121"));
}

// The manager holds the protected form of the code and the user types the clear one. Here 47111 is
// off by one digit and has to be turned down.
TEST_F(DatabaseManagerTest, EmptyingNeedsTheRightCode) {
    DatabaseManager withCode = Manager(db::ProtectPassword(u"47110"));
    withCode.Show();
    prompter_.QueueYesNo(true);
    prompter_.QueueText(QStringLiteral("47111"));
    EXPECT_FALSE(withCode.Upkeep().Empty());
    // Leaving the code prompt with Escape also stops the emptying, but without a message: the list
    // at the end holds @FALSCHESPASSWORT once, for the wrong code.
    prompter_.QueueYesNo(true);
    prompter_.QueueText(EscapeAnswer());
    EXPECT_FALSE(withCode.Upkeep().Empty());

    // No code set up, or one kept in clear text: nothing can be emptied.
    for (const QString& code : {QString(), QStringLiteral("47110")}) {
        DatabaseManager manager = Manager(code);
        // Only the warning gets an answer, as the code is not asked for when there is no usable
        // one to compare with.
        prompter_.QueueYesNo(true);
        EXPECT_FALSE(manager.Upkeep().Empty());
    }
    EXPECT_EQ(prompter_.Texts(QStringLiteral("info")),
              (QStringList{QStringLiteral("@FALSCHESPASSWORT"), QStringLiteral("@KEINLOESCHCODE"),
                           QStringLiteral("@KEINLOESCHCODE")}));
    EXPECT_EQ(Rows(u"messung"), 2);
    // Shows that the warning was put each time and that no question was skipped.
    EXPECT_TRUE(prompter_.AllAnswersUsed());
}

}  // namespace
}  // namespace quarin
