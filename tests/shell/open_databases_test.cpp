#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "db/connection.h"
#include "db/password_hash.h"
#include "db/settings.h"
#include "db/table.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Three database files in a temporary home and the seams to open them with.
class OpenDatabasesTest : public ::testing::Test {
protected:
    // Creates the folders and fills in the paths, but no database file; each test decides which
    // ones exist. data_ is already built at this point and works on config_ itself, so it sees
    // these paths.
    void SetUp() override {
        QDir().mkpath(home_.File(QStringLiteral("data")));
        QDir().mkpath(home_.File(QStringLiteral("sys")));
        config_.ProgramFolder = home_.File(QStringLiteral("program/"));
        config_.DataFolder = home_.File(QStringLiteral("data/"));
        config_.MainDatabasePath = home_.File(QStringLiteral("data/QUARIN18.ABS"));
        config_.SystemDatabasePath = home_.File(QStringLiteral("sys/Quarin_sys_18.abs"));
        config_.LanguageDatabasePath = home_.File(QStringLiteral("sys/Quarin_lang_18.abs"));
    }

    void CreateAll() {
        db::Connection::Create(config_.MainDatabasePath, db::DatabaseKind::Main);
        db::Connection::Create(config_.SystemDatabasePath, db::DatabaseKind::System);
        db::Connection::Create(config_.LanguageDatabasePath, db::DatabaseKind::Language);
    }

    // Needs the main database to exist, so CreateAll comes first. The connection is local and is
    // released on return, which leaves the file free for OpenDatabases.
    void WriteSetting(const QString& name, const QString& value) {
        auto connection = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
        db::Settings(connection.get()).WriteSetting(name, value);
    }

    // Names carry their folder and are sorted, so two snapshots can be compared directly and a
    // file created in either folder shows up.
    QStringList FilesUnderHome() const {
        QStringList files;
        for (const char* folder : {"data", "sys"}) {
            for (const QString& name :
                 QDir(home_.File(QString::fromLatin1(folder))).entryList(QDir::Files))
                files << QString::fromLatin1(folder) + u'/' + name;
        }
        files.sort();
        return files;
    }

    test::TempHome home_;
    GlobalConfig config_;
    test::ScriptedPrompter prompter_;
    test::TableTranslator translator_;
    SilentProgress progress_;
    MemoryTransferLog log_;
    test::FakeClock clock_;
    RecordingProgramEnd end_;
    Services services_{prompter_, translator_, progress_, log_, clock_, end_};
    DataModule data_{config_, services_};
};

// Only the two shipped databases exist. The missing main database is reported once and marked as
// unavailable, but the program is not ended, so that the database manager can still be opened.
TEST_F(OpenDatabasesTest, MissingMainDatabaseIsReportedAndLeftUncreated) {
    db::Connection::Create(config_.SystemDatabasePath, db::DatabaseKind::System);
    db::Connection::Create(config_.LanguageDatabasePath, db::DatabaseKind::Language);
    data_.OpenDatabases();
    EXPECT_TRUE(config_.DatabaseUnavailable);
    EXPECT_EQ(data_.Main(), nullptr);
    EXPECT_FALSE(end_.EndRequested());
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("DataBase ") + config_.MainDatabasePath +
                          QStringLiteral(" not found!")});
    // Opening a missing file must not create an empty one in its place, which would look like a
    // valid but empty database at the next start.
    EXPECT_FALSE(QFileInfo::exists(config_.MainDatabasePath));
}

TEST_F(OpenDatabasesTest, GarbageMainDatabaseIsUnavailableWithoutMessage) {
    CreateAll();
    QFile::remove(config_.MainDatabasePath);
    QFile garbage(config_.MainDatabasePath);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    // Closing flushes the buffered bytes to disk; otherwise OpenDatabases might see a shorter
    // file.
    garbage.close();
    data_.OpenDatabases();
    EXPECT_TRUE(config_.DatabaseUnavailable);
    EXPECT_EQ(data_.Main(), nullptr);
    // Unlike a missing file, an unreadable one produces no message. The unchanged size of 4096
    // shows that it was neither replaced nor repaired.
    EXPECT_TRUE(prompter_.Log().empty());
    EXPECT_EQ(QFileInfo(config_.MainDatabasePath).size(), 4096);
}

struct MissingFileCase {
    const char* name;
    bool systemMissing;
    const char* prefix;
};

// OpenDatabasesTest is a plain fixture without parameters, so the parameter is added through the
// second base class.
class MissingShippedDatabaseTest : public OpenDatabasesTest,
                                   public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingShippedDatabaseTest, EndsTheProgramAndCreatesNothing) {
    const MissingFileCase& c = GetParam();
    CreateAll();
    const QString missing =
        c.systemMissing ? config_.SystemDatabasePath : config_.LanguageDatabasePath;
    QFile::remove(missing);
    // Taken after the file was removed, so the comparison below also fails if OpenDatabases
    // creates it again.
    const QStringList before = FilesUnderHome();
    data_.OpenDatabases();
    EXPECT_TRUE(end_.EndRequested());
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              QStringList{QString::fromLatin1(c.prefix) + missing + QStringLiteral(" not found!")});
    EXPECT_EQ(FilesUnderHome(), before);
    // The main database is present and intact here, but it must not stay open once a shipped one
    // is missing.
    EXPECT_EQ(data_.Main(), nullptr);
}

// The two messages differ in the capital letter after the hyphen, and the trailing space belongs
// to the prefix. The texts are compared exactly.
INSTANTIATE_TEST_SUITE_P(Files, MissingShippedDatabaseTest,
                         ::testing::Values(MissingFileCase{"system", true, "System-database "},
                                           MissingFileCase{"language", false,
                                                           "Language-Database "}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(OpenDatabasesTest, FreshDatabaseBecomesActiveAndKeepsDefaults) {
    CreateAll();
    // Set to zero so that the 7 expected below must have been put there by OpenDatabases and can't
    // be a value config_ already had.
    config_.CustomerNumberDigits = 0;
    data_.OpenDatabases();
    ASSERT_NE(data_.Main(), nullptr);
    EXPECT_FALSE(config_.DatabaseUnavailable);
    EXPECT_TRUE(prompter_.Log().empty());
    // Opening a new database also changes its stored state, so this call writes to the file and
    // doesn't just read it.
    EXPECT_EQ(data_.Reader()(QStringLiteral("DATABASESTATE"), QStringLiteral("NEW")),
              QStringLiteral("ACTIVE"));
    EXPECT_TRUE(config_.CustomerNumbersNumeric);
    EXPECT_EQ(config_.CustomerNumberDigits, 7);
    EXPECT_EQ(config_.InstallationNumberDigits, 2);
    EXPECT_TRUE(config_.TakeCustomerAddress);
    EXPECT_FALSE(data_.LoginRequired());
}

struct DigitsCase {
    const char* name;
    const char* customerDigits;
    const char* installationDigits;
    int expectedCustomer;
    int expectedInstallation;
};

class StoredDigitsTest : public OpenDatabasesTest,
                         public ::testing::WithParamInterface<DigitsCase> {};

// The values are written before OpenDatabases, because that is the call which reads them into
// config_.
TEST_P(StoredDigitsTest, DigitCountsAreReadLenientlyAndClamped) {
    const DigitsCase& c = GetParam();
    CreateAll();
    WriteSetting(QStringLiteral("KNDSTELLEN"), QString::fromLatin1(c.customerDigits));
    WriteSetting(QStringLiteral("ANLSTELLEN"), QString::fromLatin1(c.installationDigits));
    data_.OpenDatabases();
    EXPECT_EQ(config_.CustomerNumberDigits, c.expectedCustomer);
    EXPECT_EQ(config_.InstallationNumberDigits, c.expectedInstallation);
}

// Customer digits are limited to 4 to 15 and installation digits to 2 to 4: "20" becomes 15 and
// "5" becomes 4. Text in front of the number is skipped, so "Stellen: 12" gives 12, and "$0A" is
// read as hexadecimal 10. A text without a number gives the lower limit 4, not the 7 of a fresh
// database. The sign counts: "-8" ends at 4, although 8 alone would be in range.
INSTANTIATE_TEST_SUITE_P(Settings, StoredDigitsTest,
                         ::testing::Values(DigitsCase{"in_range", "9", "3", 9, 3},
                                           DigitsCase{"too_many", "20", "5", 15, 4},
                                           DigitsCase{"too_few", "1", "1", 4, 2},
                                           DigitsCase{"no_digits", "abc", "", 4, 2},
                                           DigitsCase{"digits_after_text", "Stellen: 12", "x3", 12,
                                                      3},
                                           DigitsCase{"hexadecimal", "$0A", "$4", 10, 4},
                                           DigitsCase{"negative", "-8", "-1", 4, 2}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A fresh database has numeric customer numbers and address transfer switched on. Both must be off
// here, which shows that "yes" does not count as "1". The export folder was not written and stays
// empty.
TEST_F(OpenDatabasesTest, SwitchSettingsMustBeExactlyOne) {
    CreateAll();
    WriteSetting(QStringLiteral("KNDNUM"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("KNDAUTO"), QStringLiteral("yes"));
    WriteSetting(QStringLiteral("ANMELDUNG"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("CloudImport"), QStringLiteral("/srv/cloud/in"));
    data_.OpenDatabases();
    EXPECT_FALSE(config_.CustomerNumbersNumeric);
    EXPECT_FALSE(config_.TakeCustomerAddress);
    EXPECT_TRUE(data_.LoginRequired());
    EXPECT_EQ(config_.CloudImportFolder, QStringLiteral("/srv/cloud/in"));
    EXPECT_EQ(config_.CloudExportFolder, QString());
}

TEST_F(OpenDatabasesTest, LoginAgainstTheTableReprotectsClearText) {
    CreateAll();
    {
        // The inner block closes this connection before OpenDatabases opens the same file.
        auto connection = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
        db::Table table(*connection, u"Anmeldung");
        db::Record clear = table.NewRecord();
        clear.Set(u"Name", db::Value(QStringLiteral("MEIER")));
        clear.Set(u"Passwort", db::Value(QStringLiteral("GEHEIM")));
        table.Append(clear);
        db::Record blank = table.NewRecord();
        blank.Set(u"Name", db::Value(QStringLiteral("LEER")));
        blank.Set(u"Passwort", db::Value(QStringLiteral("  ")));
        table.Append(blank);
    }
    data_.OpenDatabases();
    EXPECT_FALSE(data_.CheckLogin(QStringLiteral("meier"), QStringLiteral("falsch"), {}));
    // The typed password equals the two stored spaces and is refused all the same.
    EXPECT_FALSE(data_.CheckLogin(QStringLiteral("LEER"), QStringLiteral("  "), {}));
    EXPECT_FALSE(data_.CheckLogin(QStringLiteral("NIEMAND"), QString(), {}));
    // The failed attempts above come first, so the row still holds clear text at this point. This
    // match is what replaces it.
    EXPECT_TRUE(data_.CheckLogin(QStringLiteral("meier"), QStringLiteral("geheim"), {}));

    db::Table table(*data_.Main(), u"Anmeldung");
    const auto row = table.Find(table.ByIndex(u"Name"), {db::Value(QStringLiteral("MEIER"))});
    // Find may come back without a row, so this must hold before the row is read.
    ASSERT_TRUE(row);
    const QString stored = row->Text(u"Passwort");
    EXPECT_TRUE(db::IsProtectedPassword(stored));
    // The password was typed in lower case, yet the protected form matches the upper-case text.
    EXPECT_TRUE(db::PasswordMatches(stored, u"GEHEIM"));
    // The second log-in goes through the protected form just written, which shows that the
    // replaced row can still be used.
    EXPECT_TRUE(data_.CheckLogin(QStringLiteral("MEIER"), QStringLiteral("GEHEIM"), {}));
}

// Loads the letterhead twice from the same open database, before and after the print flag is set.
// The row exists from the start, so the first, empty result is due to the flag alone.
TEST_F(OpenDatabasesTest, CompanyLetterheadOnlyWhenItIsToBePrinted) {
    CreateAll();
    {
        auto connection = db::Connection::Open(config_.MainDatabasePath, db::DatabaseKind::Main);
        db::Table table(*connection, u"firma");
        db::Record row = table.NewRecord();
        row.Set(u"Name1", db::Value(QStringLiteral("Heizung Huber")));
        row.Set(u"Ort", db::Value(QStringLiteral("Rosenheim")));
        table.Append(row);
    }
    data_.OpenDatabases();
    data_.LoadCompanyPrintData();
    // `Drucken` is NULL: not set, so nothing is printed.
    EXPECT_EQ(config_.CompanyPrint.Name1, QString());

    db::Table table(*data_.Main(), u"firma");
    // The block above added one row, so front() has something to return.
    db::Record row = table.All().front();
    // Clears the marks of the columns that were read, so that Drucken is the only one assigned
    // when the row is updated.
    row.ClearAssigned();
    row.Set(u"Drucken", db::Value(true));
    table.Update(row);
    // The values in config_ are a copy made at the last load, so the changed row shows only after
    // another call. The database need not be opened again.
    data_.LoadCompanyPrintData();
    EXPECT_EQ(config_.CompanyPrint.Name1, QStringLiteral("Heizung Huber"));
    EXPECT_EQ(config_.CompanyPrint.Ort, QStringLiteral("Rosenheim"));
}

}  // namespace
}  // namespace quarin
