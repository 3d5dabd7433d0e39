/*
 * Checks opening and creating database files through Connection, and the reuse of prepared
 * statements. Opening is tried on a missing file, on foreign content and on a database of the
 * wrong kind; these have to end in CannotConnect, and for the first two the disk must look as
 * before. Creating is checked against the schema definition, where SchemaTables supplies the
 * expected tables, fields and indexes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db_fixture.h"

namespace quarin::db {
namespace {

using test::DatabaseFixture;
using test::TempHome;

// ASSERT_TRUE only leaves this function, so a failed open marks the test as failed but the caller
// runs on. The QFile closes on return, which writes out buffered bytes before Connection looks at
// the file.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(ConnectionOpen, MissingFileIsCannotConnectAndCreatesNothing) {
    TempHome home;
    const QString path = home.File(QStringLiteral("QUARIN18.ABS"));
    EXPECT_THROW(Connection::Open(path, DatabaseKind::Main), CannotConnect);
    EXPECT_FALSE(QFileInfo::exists(path));
    // SQLite keeps its rollback journal under this name, so a leftover would show that a write was
    // begun.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
}

// Files that are not one of ours, each kept exactly as it was.
struct ForeignFile {
    const char* name;
    QByteArray content;
};

class ForeignFiles : public testing::TestWithParam<ForeignFile> {};

TEST_P(ForeignFiles, AreCannotConnectAndStayUntouched) {
    TempHome home;
    const QString path = home.File(QStringLiteral("QUARIN18.ABS"));
    WriteFile(path, GetParam().content);
    EXPECT_THROW(Connection::Open(path, DatabaseKind::Main), CannotConnect);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), GetParam().content);
}

// The header case has the 16 magic bytes, with the ending zero kept by the explicit length, and 84
// filler bytes. That makes 100, the full length of an SQLite header, so the magic text alone is
// not enough to be accepted. The names become parts of test names, where GoogleTest allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Contents, ForeignFiles,
                         testing::Values(ForeignFile{"text", "Kundennr;Name1\n0000042;Meier\n"},
                                         ForeignFile{"empty", ""},
                                         ForeignFile{"sqlite_header_only",
                                                     QByteArray("SQLite format 3\0", 16) +
                                                         QByteArray(84, '\x01')}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ConnectionOpen, SqliteFileWithoutOurTablesIsCannotConnect) {
    TempHome home;
    const QString path = home.File(QStringLiteral("other.db"));
    {
        // The block closes this connection before Open tries the same file.
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE notes (text TEXT)");
    }
    EXPECT_THROW(Connection::Open(path, DatabaseKind::Main), CannotConnect);
}

TEST(ConnectionOpen, DatabaseOfAnotherKindIsCannotConnect) {
    DatabaseFixture language(DatabaseKind::Language, QStringLiteral("Quarin_lang_18.abs"));
    EXPECT_THROW(Connection::Open(language.Path(), DatabaseKind::Main), CannotConnect);
    EXPECT_NO_THROW(Connection::Open(language.Path(), DatabaseKind::Language));
}

TEST(ConnectionOpen, UsesJournalModeDeleteSoTheClosedFileIsComplete) {
    DatabaseFixture fixture;
    {
        SQLite::Database raw(fixture.Path().toStdString(), SQLite::OPEN_READWRITE);
        // WAL mode is stored in the file itself, so it outlives this connection and Open has to
        // switch it back.
        raw.exec("PRAGMA journal_mode = WAL");
    }
    auto connection = fixture.Open();
    SQLite::Statement mode(connection->Raw(), "PRAGMA journal_mode");
    ASSERT_TRUE(mode.executeStep());
    EXPECT_EQ(std::string(mode.getColumn(0).getText()), "delete");
}

TEST(ConnectionCreate, RefusesAnExistingFile) {
    TempHome home;
    const QString path = home.File(QStringLiteral("QUARIN18.ABS"));
    WriteFile(path, "keep me");
    EXPECT_THROW(Connection::Create(path, DatabaseKind::Main), DbError);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

TEST(ConnectionCreate, WritesEverySchemaTableFieldAndIndex) {
    for (DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::System, DatabaseKind::Language}) {
        DatabaseFixture fixture(kind, QStringLiteral("x.abs"));
        auto connection = fixture.Open();
        for (const TableDef& table : SchemaTables(kind)) {
            SCOPED_TRACE(table.Name().toStdString());
            ASSERT_TRUE(connection->TableExists(table.Name()));
            QStringList expected;
            for (const FieldDef& field : table.Fields())
                expected << field.name;
            // Compares whole lists, so the order of the columns counts as well as their names.
            EXPECT_EQ(connection->PhysicalFields(table.Name()), expected);
            for (const IndexDef& index : table.Indexes())
                EXPECT_TRUE(connection->IndexExists(table.Name(), index.name.toLower()));
        }
    }
}

TEST(ConnectionCreate, ListsTablesInSchemaOrder) {
    DatabaseFixture fixture;
    QStringList expected;
    for (const TableDef& table : SchemaTables(DatabaseKind::Main))
        expected << table.Name();
    EXPECT_EQ(fixture.Open()->ListTables(), expected);
}

TEST(StatementCache, NestedUseOfTheSameQueryGetsItsOwnStatement) {
    DatabaseFixture fixture;
    auto connection = fixture.Open();
    connection->Execute(QStringLiteral("INSERT INTO \"Id\" VALUES ('A', 1), ('B', 2)"));
    const QString sql = QStringLiteral("SELECT \"Wert\" FROM \"Id\" ORDER BY \"Name\"");
    int pairs = 0;
    {
        // Both leases have the same SQL text. If they shared one statement, the inner loop would
        // run it to its end and the outer one would lose its place; two rows in each loop make 4
        // pairs.
        StatementLease outer = connection->Prepare(sql);
        while (outer->executeStep()) {
            StatementLease inner = connection->Prepare(sql);
            while (inner->executeStep())
                ++pairs;
        }
    }
    EXPECT_EQ(pairs, 4);
    // Released statements are reset: the next lease reads from the start.
    StatementLease again = connection->Prepare(sql);
    ASSERT_TRUE(again->executeStep());
    EXPECT_EQ(again->getColumn(0).getInt(), 1);
}

}  // namespace
}  // namespace quarin::db
