/*
 * Tests how the data of a predecessor database is brought into the current main database.
 * TakeoverTest writes an SQLite file of the older layout, queues the user's answer, runs
 * TakeOverPredecessorDatabase on an open connection and then looks at the outcome, the tables, the
 * log and the .upd file beside the predecessor. The setting DATABASESTATE links the runs: once it
 * is ACTIVE, no further takeover is offered. CandidateOrder tests only the search for the file,
 * for which empty files with the right names are enough.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <SQLiteCpp/Database.h>

#include "db/counters.h"
#include "db/password_hash.h"
#include "db/predecessor_takeover.h"
#include "db/settings.h"
#include "db/table.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

// A predecessor main database: an SQLite file of the older layout, with
// fewer fields in some tables, a table the new version dropped, and counters
// that lag behind the data.
const char* const kPredecessor[] = {
    "CREATE TABLE Kunden (KID INTEGER, Kundennr VARCHAR(20), Name1 VARCHAR(40), Ort VARCHAR(40))",
    "INSERT INTO Kunden VALUES (5, '0000005', 'Meier', 'Bern'), (9, '0000009', 'Huber', NULL)",
    "CREATE TABLE Anlagen (KID INTEGER, AID INTEGER, Kundennr VARCHAR(20), Anlagennr VARCHAR(20), "
    "Name VARCHAR(40))",
    "INSERT INTO Anlagen VALUES (5, 12, '0000005', '01', 'Heizung Keller')",
    "CREATE TABLE messung (AID INTEGER, MID INTEGER, Messart INTEGER, Zeit DATETIME, Messnr "
    "VARCHAR(20))",
    "INSERT INTO messung VALUES (12, 30, 301, '2015-05-01 10:00:00', 'M1')",
    "CREATE TABLE messwert (MID INTEGER, Nr SMALLINT, Bezeichnung VARCHAR(30), Wert VARCHAR(20), "
    "Dez SMALLINT, Drucken BOOLEAN)",
    "INSERT INTO messwert VALUES (30, 1, 'CO2', '9,5', 1, 1), (30, 2, 'O2', '4,1', 1, NULL)",
    "CREATE TABLE Anmeldung (Name VARCHAR(30), Passwort VARCHAR(20))",
    "INSERT INTO Anmeldung VALUES ('MEIER', 'GEHEIM'), ('GAST', '')",
    "CREATE TABLE chklst_main (ID SMALLINT, Bezeichnung VARCHAR(30), Sortnr SMALLINT)",
    "INSERT INTO chklst_main VALUES (3, 'Wartung', 1)",
    "CREATE TABLE Id (Name VARCHAR(20), Wert INTEGER)",
    "INSERT INTO Id VALUES ('KID', 2), ('MID', 40)",
    "CREATE TABLE Ini (Name VARCHAR(30), Wert VARCHAR(120))",
    "INSERT INTO Ini VALUES ('DATABASESTATE', 'ACTIVE'), ('KNDSTELLEN', '9')",
    "CREATE TABLE Altdaten (x TEXT)",
    "INSERT INTO Altdaten VALUES ('weg')",
};

// Creates the file if needed or opens an existing one, so a test can also alter a predecessor it
// wrote earlier. The database is closed on return, before the takeover opens the same file. A
// statement that fails throws and so fails the test.
void WriteSqlite(const QString& path, const std::vector<std::string>& statements) {
    // SQLite creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const std::string& sql : statements)
        database.exec(sql);
}

// The extra statements run after the standard ones and may build on their tables. Call it once per
// path: a second call would fail at the first CREATE TABLE, as the table is already there.
void WritePredecessor(const QString& path, std::vector<std::string> extra = {}) {
    std::vector<std::string> statements(std::begin(kPredecessor), std::end(kPredecessor));
    statements.insert(statements.end(), extra.begin(), extra.end());
    WriteSqlite(path, statements);
}

// Leaves an empty file at the path, cutting off the content of one that exists. A failed assertion
// returns from this function only, not from the calling test.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A line end at the end of the file yields one more, empty entry: "a\nb\n" gives a, b and an empty
// string. An unreadable file gives an empty list, which fails a comparison with expected lines.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

class TakeoverTest : public testing::Test {
protected:
    TakeoverTest() {
        // Both folders end with a slash, as file names are appended to them without a separator.
        folders_.dataFolder = home_.File(QStringLiteral("data/"));
        folders_.programFolder = home_.File(QStringLiteral("prog/"));
        folders_.databaseFileName = QStringLiteral("QUARIN18.ABS");
        folders_.mainDatabasePath = folders_.dataFolder + folders_.databaseFileName;
        QDir().mkpath(folders_.dataFolder);
        // The main database must exist before it is opened, and both must come before the rows are
        // inserted below.
        Connection::Create(folders_.mainDatabasePath, DatabaseKind::Main);
        db_ = Connection::Open(folders_.mainDatabasePath, DatabaseKind::Main);
        fake_.translator.Set(QStringLiteral("FormMain"), QStringLiteral("@DATENAUSVORGAENGER"),
                             QStringLiteral("Daten aus der Vorgängerversion übernehmen?"));
        // Rows the main database already holds: a customer (its table comes
        // from the predecessor, so it is replaced) and the company (kept).
        db_->Execute(
            QStringLiteral("INSERT INTO \"Kunden\" (\"KID\", \"Name1\") VALUES (77, 'Neu')"));
        db_->Execute(QStringLiteral("INSERT INTO \"firma\" (\"Name1\") VALUES ('Heizung AG')"));
    }

    // Each call uses the same connection, so a second Run in a test meets whatever state the first
    // one left.
    TakeoverOutcome Run() { return TakeOverPredecessorDatabase(*db_, fake_.Get(), folders_); }
    // The fallback "-" makes a missing setting visible, so a test can tell "not yet decided" from
    // ACTIVE.
    QString State() const {
        return Settings(db_.get()).ReadSetting(QStringLiteral("DATABASESTATE"),
                                               QStringLiteral("-"));
    }
    // Gives one field of all rows as text. NULL and empty text look alike here, so tests that care
    // about NULL ask the record itself.
    QStringList Column(QStringView table, QStringView field) const {
        QStringList out;
        for (const Record& row : Table(*db_, table).All())
            out << row.Text(field);
        return out;
    }

    // Declared first and thus destroyed last: the connection in db_ goes before the folder that
    // holds its file.
    test::TempHome home_;
    TakeoverFolders folders_;
    std::unique_ptr<Connection> db_;
    test::FakeServices fake_;
};

// The state is looked at before anything else counts: although a usable predecessor lies in the
// data folder, no question is asked and customer 77 stays.
TEST_F(TakeoverTest, AnActiveDatabaseIsLeftAloneWithoutAQuestion) {
    WritePredecessor(folders_.dataFolder + QStringLiteral("QUARIN17.abs"));
    Settings(db_.get()).WriteSetting(QStringLiteral("DATABASESTATE"), QStringLiteral("ACTIVE"));
    EXPECT_EQ(Run(), TakeoverOutcome::AlreadyActive);
    EXPECT_TRUE(fake_.prompter.Log().empty());
    EXPECT_EQ(Column(u"Kunden", u"KID"), QStringList{QStringLiteral("77")});
}

TEST_F(TakeoverTest, WithoutAPredecessorTheStateBecomesActive) {
    EXPECT_EQ(State(), QStringLiteral("-"));
    EXPECT_EQ(Run(), TakeoverOutcome::NoPredecessor);
    // Finding nothing settles the matter as well, so a later start ends at the state check even if
    // a predecessor turns up by then.
    EXPECT_EQ(State(), QStringLiteral("ACTIVE"));
    EXPECT_TRUE(fake_.prompter.Log().empty());
}

TEST_F(TakeoverTest, DecliningCopiesNothingAndAsksAgainNextTime) {
    WritePredecessor(folders_.dataFolder + QStringLiteral("QUARIN17.abs"));
    // The answer has to be queued before Run, which asks for it while it works.
    fake_.prompter.QueueYesNo(false);
    EXPECT_EQ(Run(), TakeoverOutcome::Declined);
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("Daten aus der Vorgängerversion übernehmen?")});
    // The state stays unset after a no, and this is what lets the second run ask again.
    EXPECT_EQ(State(), QStringLiteral("-"));
    EXPECT_EQ(Column(u"Kunden", u"KID"), QStringList{QStringLiteral("77")});
    EXPECT_EQ(fake_.log.LogCount(), 0);
    EXPECT_FALSE(QFile::exists(folders_.dataFolder + QStringLiteral("QUARIN17.upd")));

    fake_.prompter.QueueYesNo(false);
    EXPECT_EQ(Run(), TakeoverOutcome::Declined);
    // The prompter keeps its record over both runs, so two questions mean one per run.
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("question")).size(), 2);
}

TEST_F(TakeoverTest, YesCopiesEveryCommonTableAndLogsIt) {
    WritePredecessor(folders_.dataFolder + QStringLiteral("QUARIN17.abs"));
    fake_.prompter.QueueYesNo(true);
    ASSERT_EQ(Run(), TakeoverOutcome::Done);

    // The tables come in the order in which the predecessor created them. Altdaten has no line
    // because the new layout lacks it, and firma has none because the predecessor lacks it. The
    // old file name is logged in upper case although the file ends in .abs.
    const QStringList expectedLog = {
        QString(),
        QStringLiteral("New database : QUARIN18.ABS"),
        QStringLiteral("    folder   : ") + folders_.dataFolder,
        QStringLiteral("Old database : QUARIN17.ABS"),
        QStringLiteral("    folder   : ") + folders_.dataFolder,
        QStringLiteral("Table Kunden                    2 records"),
        QStringLiteral("Table Anlagen                   1 records"),
        QStringLiteral("Table messung                   1 records"),
        QStringLiteral("Table messwert                  2 records"),
        QStringLiteral("Table Anmeldung                 2 records"),
        QStringLiteral("Table chklst_main               1 records"),
        QStringLiteral("Table Id                        2 records"),
        QStringLiteral("Table Ini                       2 records"),
    };
    EXPECT_EQ(fake_.log.Lines(), expectedLog);
    EXPECT_EQ(fake_.log.shown, 1);
    EXPECT_EQ(fake_.progress.titles, QStringList{QStringLiteral("Database update")});
    EXPECT_EQ(fake_.progress.texts.front(), QStringLiteral("Table Kunden"));
    EXPECT_EQ(fake_.progress.totals.front(), 2);
    // One step for each copied record: 2 + 1 + 1 + 2 + 2 + 1 + 2 + 2 = 13, the sum of the counts
    // in the log.
    EXPECT_EQ(fake_.progress.steps, 13);
    EXPECT_FALSE(fake_.progress.open);

    // The predecessor's rows replace the main table's; the company table,
    // which the predecessor lacks, keeps its row.
    EXPECT_EQ(Column(u"Kunden", u"KID"), (QStringList{"5", "9"}));
    // Huber's town is NULL in the predecessor and reads as empty text here.
    EXPECT_EQ(Column(u"Kunden", u"Ort"), (QStringList{"Bern", ""}));
    EXPECT_EQ(Column(u"firma", u"Name1"), QStringList{QStringLiteral("Heizung AG")});
    // A field the predecessor lacks stays empty; NULL stays NULL.
    const Record customer = Table(*db_, u"Kunden").All().front();
    EXPECT_TRUE(customer.Get(u"Nachname").IsNull());
    const std::vector<Record> values = Table(*db_, u"messwert").All();
    EXPECT_EQ(values[0].Get(u"Drucken").Bool(), std::optional<bool>(true));
    EXPECT_TRUE(values[1].Get(u"Drucken").IsNull());
    // Measured values are text with a decimal comma and must arrive unchanged, not converted to a
    // number.
    EXPECT_EQ(values[0].Text(u"Wert"), QStringLiteral("9,5"));

    // The predecessor's Ini table holds a DATABASESTATE of its own, also ACTIVE, and is copied
    // along with the other settings.
    EXPECT_EQ(State(), QStringLiteral("ACTIVE"));
    EXPECT_EQ(Settings(db_.get()).ReadSetting(QStringLiteral("KNDSTELLEN"), QString()),
              QStringLiteral("9"));

    const QStringList upd = ReadLines(folders_.dataFolder + QStringLiteral("QUARIN17.upd"));
    // The .upd file starts with the main database's path, the time from the fake clock and an
    // empty line. The log follows, and as its own first line is empty, two empty lines stand
    // together.
    QStringList expectedUpd = {folders_.mainDatabasePath, QStringLiteral("14.03.2026 09:30"),
                               QString()};
    expectedUpd << expectedLog << QString();  // the file ends with a line end
    EXPECT_EQ(upd, expectedUpd);
}

TEST_F(TakeoverTest, CountersAreRaisedToTheHighestIdInUse) {
    WritePredecessor(folders_.dataFolder + QStringLiteral("QUARIN17.abs"));
    fake_.prompter.QueueYesNo(true);
    ASSERT_EQ(Run(), TakeoverOutcome::Done);
    Counters counters(*db_);
    // The next number is one above the larger of the counter and the highest id in the data. A
    // counter left at 2 would hand out ids that customers 5 and 9 already use.
    EXPECT_EQ(counters.NextId(QStringLiteral("KID")), 10);  // counter 2 lagged behind KID 9
    EXPECT_EQ(counters.NextId(QStringLiteral("AID")), 13);  // no counter row, AID 12 in use
    EXPECT_EQ(counters.NextId(QStringLiteral("MID")), 41);  // counter 40 already ahead of MID 30
    // LID has no counter row either; the highest ID in chklst_main is 3.
    EXPECT_EQ(counters.NextId(QStringLiteral("LID")), 4);
}

TEST_F(TakeoverTest, ClearTextPasswordsAreStoredProtected) {
    WritePredecessor(folders_.dataFolder + QStringLiteral("QUARIN17.abs"));
    fake_.prompter.QueueYesNo(true);
    ASSERT_EQ(Run(), TakeoverOutcome::Done);
    Table logins(*db_, u"Anmeldung");
    const auto meier = logins.Find(logins.ByIndex(u"Name"), {Value(QStringLiteral("MEIER"))});
    ASSERT_TRUE(meier.has_value());
    const QString stored = meier->Text(u"Passwort");
    EXPECT_TRUE(IsProtectedPassword(stored));
    // The protected form must still accept the old password, so users can go on logging in with
    // it.
    EXPECT_TRUE(PasswordMatches(stored, u"GEHEIM"));
    EXPECT_FALSE(PasswordMatches(stored, u"FALSCH"));
    const auto guest = logins.Find(logins.ByIndex(u"Name"), {Value(QStringLiteral("GAST"))});
    // An empty password stays empty instead of becoming the hash of an empty text.
    EXPECT_EQ(guest->Text(u"Passwort"), QString());
}

TEST_F(TakeoverTest, APredecessorInTheProgramFolderGetsItsUpdateFileThere) {
    // In the program folder the search looks into the subfolder Daten. The data folder holds no
    // predecessor here, so the search gets this far.
    const QString daten = folders_.programFolder + QStringLiteral("Daten/");
    WritePredecessor(daten + QStringLiteral("QUARIN15.abs"));
    fake_.prompter.QueueYesNo(true);
    ASSERT_EQ(Run(), TakeoverOutcome::Done);
    EXPECT_EQ(fake_.log.Lines()[3], QStringLiteral("Old database : QUARIN15.ABS"));
    EXPECT_EQ(fake_.log.Lines()[4], QStringLiteral("    folder   : ") + daten);
    // The update file lies beside the predecessor it describes, not in the data folder.
    EXPECT_TRUE(QFile::exists(daten + QStringLiteral("QUARIN15.upd")));
    EXPECT_FALSE(QFile::exists(folders_.dataFolder + QStringLiteral("QUARIN15.upd")));
}

TEST_F(TakeoverTest, AFailureLeavesTheMainDatabaseAsItWas) {
    // Two heating checks for one measurement break the unique MID of Hcheck,
    // after Kunden, Anlagen, messung and messwert have been copied.
    WritePredecessor(folders_.dataFolder + QStringLiteral("QUARIN17.abs"),
                     {"CREATE TABLE Hcheck (MID INTEGER, datum DATE)",
                      "INSERT INTO Hcheck VALUES (30, '2015-05-01'), (30, '2015-05-02')"});
    fake_.prompter.QueueYesNo(true);
    EXPECT_EQ(Run(), TakeoverOutcome::Failed);

    EXPECT_EQ(Column(u"Kunden", u"KID"), QStringList{QStringLiteral("77")});
    // The first three of these had already been filled when Hcheck failed, so zero rows show that
    // the whole copy was rolled back and not just the failing table. Customer 77 is back for the
    // same reason.
    for (const char16_t* table : {u"Anlagen", u"messung", u"messwert", u"Hcheck", u"Id", u"Ini"})
        EXPECT_EQ(Table(*db_, table).Count(), 0) << QString::fromUtf16(table).toStdString();
    // Had the state become ACTIVE, the data could not be taken over at a later attempt.
    EXPECT_EQ(State(), QStringLiteral("-"));
    EXPECT_FALSE(QFile::exists(folders_.dataFolder + QStringLiteral("QUARIN17.upd")));
    EXPECT_EQ(fake_.prompter.Texts(QStringLiteral("error")).size(), 1);
    EXPECT_FALSE(fake_.progress.open);
    // The log is shown after a failure too, once, as after a success.
    EXPECT_EQ(fake_.log.shown, 1);
    // Detached again: the same connection can take the predecessor over later.
    WriteSqlite(folders_.dataFolder + QStringLiteral("QUARIN17.abs"),
                {"DELETE FROM Hcheck WHERE datum = '2015-05-02'"});
    // The first answer was used up by the failed run. With the duplicate gone the second run
    // succeeds, which also shows that the failure left no lock on the predecessor's file.
    fake_.prompter.QueueYesNo(true);
    EXPECT_EQ(Run(), TakeoverOutcome::Done);
    EXPECT_EQ(Table(*db_, u"Hcheck").Count(), 1);
}

TEST_F(TakeoverTest, APredecessorThatIsNotADatabaseFailsCleanly) {
    Touch(folders_.dataFolder + QStringLiteral("QUARIN17.abs"));
    {
        QFile file(folders_.dataFolder + QStringLiteral("QUARIN17.abs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // SQLite takes an empty file for an empty database, so real bytes without its header are
        // needed to make reading fail. The file name still qualifies, so the question is asked
        // before the failure shows.
        file.write(QByteArray(4096, 'x'));
    }
    fake_.prompter.QueueYesNo(true);
    EXPECT_EQ(Run(), TakeoverOutcome::Failed);
    EXPECT_EQ(Column(u"Kunden", u"KID"), QStringList{QStringLiteral("77")});
    EXPECT_EQ(State(), QStringLiteral("-"));
}

// Which file is taken: files present (relative to the home; "data/" is the
// data folder, "prog/Daten/" the program folder's) and the expected pick.
struct CandidateCase {
    const char* name;
    std::vector<const char*> files;
    const char* expected;  // nullptr: none
};

class CandidateOrder : public testing::TestWithParam<CandidateCase> {};

TEST_P(CandidateOrder, PicksTheFirstUsableCandidate) {
    test::TempHome home;
    // The files are empty, so the choice can rest only on their names and folders.
    for (const char* file : GetParam().files)
        Touch(home.File(QString::fromLatin1(file)));
    // Just the two folders are filled in; the search has to manage without the main database's
    // name and path.
    TakeoverFolders folders;
    folders.dataFolder = home.File(QStringLiteral("data/"));
    folders.programFolder = home.File(QStringLiteral("prog/"));
    const PredecessorFile found = FindPredecessorDatabase(folders);
    if (!GetParam().expected) {
        EXPECT_FALSE(found.Found()) << found.path.toStdString();
        return;
    }
    // The path must keep the spelling found on disk, as with quarin13.ABS, even though names are
    // matched without regard to letter case.
    EXPECT_EQ(found.path, home.File(QString::fromLatin1(GetParam().expected)));
}

// A higher number wins within a folder, but the data folder goes before the program folder, so
// number 12 there beats number 17 in prog/Daten. A .blk file of the same base name, in any letter
// case, rules its database out, and the search goes on to the next. The current number 18, other
// extensions and a Daten folder inside the data folder are not considered. The case names become
// test names, for which GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, CandidateOrder,
    testing::Values(
        CandidateCase{
            "newest_first", {"data/QUARIN15.abs", "data/QUARIN17.abs"}, "data/QUARIN17.abs"},
        CandidateCase{"blk_skips",
                      {"data/QUARIN17.abs", "data/QUARIN17.blk", "data/QUARIN16.abs"},
                      "data/QUARIN16.abs"},
        CandidateCase{"blk_only_candidate", {"data/QUARIN17.abs", "data/QUARIN17.blk"}, nullptr},
        CandidateCase{"program_folder", {"prog/Daten/QUARIN14.abs"}, "prog/Daten/QUARIN14.abs"},
        CandidateCase{"data_folder_first",
                      {"prog/Daten/QUARIN17.abs", "data/QUARIN12.abs"},
                      "data/QUARIN12.abs"},
        CandidateCase{"oldest_name", {"data/zelview11.abs"}, "data/zelview11.abs"},
        CandidateCase{"letter_case", {"data/quarin13.ABS"}, "data/quarin13.ABS"},
        CandidateCase{"blk_letter_case", {"data/QUARIN16.abs", "data/QUARIN16.BLK"}, nullptr},
        CandidateCase{"not_candidates",
                      {"data/QUARIN18.abs", "data/QUARIN17.txt", "data/Daten/QUARIN17.abs"},
                      nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quarin::db
