/*
 * Tests the customer export, the import and the cloud export by calling them directly on temporary
 * databases. In the round trip, rows go from a seeded database through the writer into a file, and
 * through the reader into an empty database, and Snapshot compares both ends. The other imports
 * read short handwritten lines that each single out one rule: header mapping, undoing a failed
 * import, id counters or missing numbers. Customer data fills columns 0 to 10 and installation
 * data starts at column 11.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "db/connection.h"
#include "db/counters.h"
#include "db/table.h"
#include "exchange/customer_columns.h"
#include "exchange/customer_csv.h"
#include "support/temp_home.h"

namespace quarin::exchange {
namespace {

using db::Value;

class CustomerCsvTest : public ::testing::Test {
protected:
    std::unique_ptr<db::Connection> NewDatabase(const QString& name) {
        const QString path = home_.File(name);
        db::Connection::Create(path, db::DatabaseKind::Main);
        return db::Connection::Open(path, db::DatabaseKind::Main);
    }

    static void AddCustomer(db::Connection& db, int kid, const QString& nr, const QString& name) {
        db::Table kunden(db, u"Kunden");
        db::Record k = kunden.NewRecord();
        k.Set(u"KID", Value(kid));
        k.Set(u"Kundennr", Value(nr));
        k.Set(u"Name1", Value(name));
        k.Set(u"Strasse", Value(QStringLiteral("Weißdornweg 3")));
        k.Set(u"Plz", Value(QStringLiteral("88045")));
        k.Set(u"Ort", Value(QStringLiteral("Friedrichshafen")));
        k.Set(u"Tel", Value(QStringLiteral("07541 3344")));
        k.Set(u"Email", Value(QStringLiteral("info@example.org")));
        kunden.Append(k);
        // The row was written with a fixed id, so the counter has to be moved along with it, or a
        // later import could hand out the same KID again. Calls must come in rising order of kid,
        // so that the counter ends at the highest.
        db::Counters(db).SetId(QStringLiteral("KID"), kid);
    }

    static void AddInstallation(db::Connection& db, int kid, int aid, const QString& nr,
                                const QString& anr) {
        db::Table anlagen(db, u"Anlagen");
        db::Record a = anlagen.NewRecord();
        a.Set(u"KID", Value(kid));
        a.Set(u"AID", Value(aid));
        a.Set(u"Kundennr", Value(nr));
        a.Set(u"Anlagennr", Value(anr));
        // The values are chosen to be hard to carry in a CSV file: a separator, a line break,
        // quote marks and a decimal fraction. Bemerkung is not among the exchanged fields, so its
        // loss does not show in Snapshot.
        a.Set(u"Name", Value(QStringLiteral("Heizraum; Süd")));
        a.Set(u"Bemerkung", Value(QStringLiteral("not exchanged")));
        a.Set(u"Aufstellort", Value(QStringLiteral("Keller\r\nlinks")));
        a.Set(u"KsHersteller", Value(QStringLiteral("Hoval \"UltraGas\"")));
        a.Set(u"Tankvolumen", Value(4500.25));
        a.Set(u"GebBaujahr", Value(1978));
        a.Set(u"GebHeizflaeche", Value(182.5));
        anlagen.Append(a);
        db::Counters(db).SetId(QStringLiteral("AID"), aid);
    }

    void Seed(db::Connection& db) {
        // Customer 1 has two installations, customers 2 and 3 have none. An export therefore has
        // four data lines: two for the first customer and one each for the others.
        AddCustomer(db, 1, QStringLiteral("0001001"), QStringLiteral("Köhler, Andrea"));
        AddInstallation(db, 1, 1, QStringLiteral("0001001"), QStringLiteral("01"));
        AddInstallation(db, 1, 2, QStringLiteral("0001001"), QStringLiteral("02"));
        AddCustomer(db, 2, QStringLiteral("0001002"), QStringLiteral("Brenner GmbH"));
        // A customer without any installation.
        AddCustomer(db, 3, QStringLiteral("0001003"), QStringLiteral("Ohne Anlage"));
    }

    // Every exchanged field of every customer and installation, keyed by number.
    static std::string Snapshot(db::Connection& db) {
        QStringList rows;
        for (const db::Record& k : db::Table(db, u"Kunden").All()) {
            QString row = QStringLiteral("K");
            for (const char16_t* field : kCustomerCsvFields) {
                const Value& v = k.Get(field);
                // Null is spelled out so that a field without a value does not compare equal to an
                // empty text.
                row += u'|' + (v.IsNull() ? QStringLiteral("<null>") : v.ToText());
            }
            rows.push_back(row);
        }
        for (const db::Record& a : db::Table(db, u"Anlagen").All()) {
            // The customer number leads the row because installation numbers such as 01 can occur
            // under more than one customer.
            QString row = QStringLiteral("A") + a.Text(u"Kundennr");
            for (const char16_t* field : kInstallationCsvFields) {
                const Value& v = a.Get(field);
                row += u'|' + (v.IsNull() ? QStringLiteral("<null>") : v.ToText());
            }
            rows.push_back(row);
        }
        // Sorting makes the comparison independent of the order in which rows are stored.
        rows.sort();
        return rows.join(u'\n').toStdString();
    }

    test::TempHome home_;
    SilentProgress progress_;
};

TEST_F(CustomerCsvTest, ExportAndImportIntoAnEmptyDatabaseGiveTheSameData) {
    const std::unique_ptr<db::Connection> source = NewDatabase(QStringLiteral("source.ABS"));
    Seed(*source);
    // Runs all twelve combinations of three separators, quotes on or off and header on or off.
    for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        for (const bool quotes : {false, true}) {
            for (const bool header : {false, true}) {
                SCOPED_TRACE(QStringLiteral("separator %1 quotes %2 header %3")
                                 .arg(separator.unicode())
                                 .arg(quotes)
                                 .arg(header)
                                 .toStdString());
                const QString file = home_.File(QStringLiteral("kunden.csv"));
                CustomerExport exported =
                    ExportCustomers(*source, {separator, quotes, header}, progress_, {});
                EXPECT_EQ(exported.customers, 3);
                ASSERT_TRUE(exported.writer.SaveFile(file));

                // The name contains all three options, so every round imports into a new, empty
                // database, while the CSV file is simply overwritten.
                const std::unique_ptr<db::Connection> target =
                    NewDatabase(QStringLiteral("target%1%2%3.ABS")
                                    .arg(separator.unicode())
                                    .arg(quotes)
                                    .arg(header));
                CsvReader reader(separator);
                ASSERT_TRUE(reader.LoadFile(file));
                // The header flag must match the one used for the export; otherwise the header
                // would be read as a customer or the first customer skipped as a header. The
                // second flag, false here, would empty the database first.
                const CustomerImportResult result =
                    ImportCustomers(*target, reader, {header, false}, progress_, {});
                ASSERT_TRUE(result.ok) << result.error.toStdString();
                // The four data lines give three new customers and one update, because customer 1
                // comes up again on its second line.
                EXPECT_EQ(result.newCustomers, 3);
                EXPECT_EQ(result.updatedCustomers, 1);  // the second installation's line
                EXPECT_EQ(result.newInstallations, 2);  // the customer without one stays so
                EXPECT_EQ(Snapshot(*target), Snapshot(*source));
            }
        }
    }
}

TEST_F(CustomerCsvTest, ExportLinesFollowTheColumnOrder) {
    const std::unique_ptr<db::Connection> db = NewDatabase(QStringLiteral("q.ABS"));
    Seed(*db);
    CustomerExport exported = ExportCustomers(*db, {u';', false, true}, progress_, {});
    const QStringList lines = exported.writer.Lines();
    ASSERT_EQ(lines.size(), 5);  // header, two installations, one blank installation, one
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("K.Kundennr;K.Anrede;K.Name1;")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("A.GebHeizflaeche;A.GebWohneinheiten")));
    // 49 separators make 50 columns.
    EXPECT_EQ(lines[0].count(u';'), 49);
    // This split knows nothing of quotes, so the positions are right only up to the first quoted
    // field that contains a semicolon, which is column 12.
    const QStringList first = lines[1].split(u';');
    EXPECT_EQ(first[0], QStringLiteral("0001001"));
    // The mid call cuts the quotes off the literal, leaving the 14 characters of the name. It is
    // expected without quotes because a comma is harmless between semicolons.
    EXPECT_EQ(first[2], QStringLiteral("\"Köhler, Andrea\"").mid(1, 14));
    EXPECT_EQ(first[11], QStringLiteral("01"));
    // "Heizraum; Süd" holds the separator and is quoted, so it spans two split parts.
    EXPECT_EQ(first[12], QStringLiteral("\"Heizraum"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";4500,250;")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Keller| links")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("0001003;;Ohne Anlage;")));
}

TEST_F(CustomerCsvTest, HeaderMapsOnlyTheColumnsItNames) {
    const std::unique_ptr<db::Connection> db = NewDatabase(QStringLiteral("q.ABS"));
    CsvReader reader;
    // The keys are then read from columns 0 and 11.
    QString line = QStringLiteral("4711;Wagner");
    // Fills columns 2 to 10, so that 03 lands in column 11 and Tettnang in column 12.
    for (int i = 2; i < 11; ++i)
        line += QStringLiteral(";x");
    line += QStringLiteral(";03;Tettnang");
    ASSERT_TRUE(reader.LoadText(QStringLiteral("K.Kundennr-alt;k.name1;") +
                                QStringLiteral("q;").repeated(10) + QStringLiteral("A.ORT\r\n") +
                                line));
    const CustomerImportResult result = ImportCustomers(*db, reader, {true, false}, progress_, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Of the 13 header names only k.name1 and A.ORT match, regardless of case. K.Kundennr-alt and
    // the ten q columns make up the 11 others, yet column 0 still supplies the customer number and
    // column 11 the installation number.
    EXPECT_EQ(result.mappedColumns, 2);
    EXPECT_EQ(result.unmappedColumns, 11);
    const std::vector<db::Record> kunden = db::Table(*db, u"Kunden").All();
    ASSERT_EQ(kunden.size(), 1u);
    EXPECT_EQ(kunden[0].Text(u"Kundennr"), QStringLiteral("4711"));
    EXPECT_EQ(kunden[0].Text(u"Name1"), QStringLiteral("Wagner"));
    const std::vector<db::Record> anlagen = db::Table(*db, u"Anlagen").All();
    ASSERT_EQ(anlagen.size(), 1u);
    EXPECT_EQ(anlagen[0].Text(u"Anlagennr"), QStringLiteral("03"));
    EXPECT_EQ(anlagen[0].Text(u"Ort"), QStringLiteral("Tettnang"));
    EXPECT_EQ(anlagen[0].Int(u"KID"), kunden[0].Int(u"KID"));
}

TEST_F(CustomerCsvTest, AFailedImportLeavesTheDatabaseAsItWas) {
    const std::unique_ptr<db::Connection> db = NewDatabase(QStringLiteral("q.ABS"));
    Seed(*db);
    const std::string before = Snapshot(*db);
    CsvReader reader;
    ASSERT_TRUE(reader.LoadText(QStringLiteral("0009001;;Neu\r\n0009002;;Auch neu\r\n")));
    // The database goes away under the import: every row written so far must vanish too.
    db->Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"Kunden\" "
                       "WHEN NEW.\"Kundennr\" = '0009002' "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The second flag empties the database first, so the seeded rows are already gone when the
    // trigger rejects 0009002. In SQLite, RAISE(ABORT) undoes only the failing statement, so the
    // import itself has to bring back the deleted rows and remove 0009001.
    const CustomerImportResult result = ImportCustomers(*db, reader, {false, true}, progress_, {});
    EXPECT_FALSE(result.ok);
    // The line number counts from 1 here, while the reader's own messages count from 0.
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Zeile 2"))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QStringLiteral("disk full")));
    EXPECT_EQ(Snapshot(*db), before);
    // The counter has to go back too: 3 is where Seed left it.
    EXPECT_EQ(db::Counters(*db).CurrentId(QStringLiteral("KID")), 3);
}

TEST_F(CustomerCsvTest, EmptyingFirstKeepsTheInstallationCounterAboveMeasuredIds) {
    const std::unique_ptr<db::Connection> db = NewDatabase(QStringLiteral("q.ABS"));
    Seed(*db);
    db::Table messung(*db, u"messung");
    db::Record m = messung.NewRecord();
    m.Set(u"MID", Value(1));
    m.Set(u"AID", Value(2));
    messung.Append(m);
    CsvReader reader;
    // Nine separators after Neu put 01 into column 11, so the line brings an installation along
    // with the customer.
    ASSERT_TRUE(reader.LoadText(QStringLiteral("0005001;;Neu;;;;;;;;;01")));
    const CustomerImportResult result = ImportCustomers(*db, reader, {false, true}, progress_, {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const std::vector<db::Record> anlagen = db::Table(*db, u"Anlagen").All();
    ASSERT_EQ(anlagen.size(), 1u);
    // AID 2 still has a measurement; the new installation must not take it.
    EXPECT_EQ(anlagen[0].Int(u"AID"), 3);
    // The customer counter does start over: the new customer gets KID 1 although Seed had used 1
    // to 3.
    EXPECT_EQ(db::Table(*db, u"Kunden").All().front().Int(u"KID"), 1);
}

TEST_F(CustomerCsvTest, EmptyNumbersStayWithoutAValue) {
    const std::unique_ptr<db::Connection> db = NewDatabase(QStringLiteral("q.ABS"));
    CsvReader reader;
    QString line = QStringLiteral("1;;;;;;;;;;;01");
    // 01 stands in column 11, and 13 more separators lead to column 24. The line ends there, so
    // the later columns are missing altogether.
    line += QStringLiteral(";").repeated(13) + QStringLiteral("12,5");  // Tankvolumen
    ASSERT_TRUE(reader.LoadText(line));
    ASSERT_TRUE(ImportCustomers(*db, reader, {false, false}, progress_, {}).ok);
    const db::Record a = db::Table(*db, u"Anlagen").All().front();
    EXPECT_DOUBLE_EQ(a.Float(u"Tankvolumen"), 12.5);
    // A missing number must be stored as null, because a 0 would look like a value someone had
    // entered.
    EXPECT_TRUE(a.Get(u"GebBaujahr").IsNull());
    EXPECT_TRUE(a.Get(u"GebHeizflaeche").IsNull());
}

TEST_F(CustomerCsvTest, CloudExportWritesTheSelectionInOrder) {
    const std::unique_ptr<db::Connection> db = NewDatabase(QStringLiteral("q.ABS"));
    Seed(*db);
    AddInstallation(*db, 77, 9, QStringLiteral("0007777"), QStringLiteral("01"));  // no customer
    // The ids are out of order on purpose: the lines must follow the selection, not the id. AID 9
    // belongs to KID 77, which has no customer row.
    const CloudExportResult result =
        ExportToCloud(*db, {2, 9, 1}, home_.Path(), progress_, QString());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.installations, 3);
    EXPECT_EQ(result.path, home_.Path() + QStringLiteral("/Kunden.csv"));
    QFile file(result.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 and Windows-1252 agree on ö and ß, so this decoding is enough here.
    const QStringList lines =
        QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // A header and three installations. Aufstellort contains a CR LF, so the count also shows that
    // the line break is not written as it is.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
              QStringLiteral("Knr;KName1;KName2;KStrasse;KPlz;KOrt;Anr;AName1;AName2;AStrasse;"
                             "APlz;AOrt;KTel;AnlagenArt;Aufstellort;KsHersteller;KsTypJahr;"
                             "KsLeistung;BrHersteller;BrTypJahr;BrBauart;Brennstoff"));
    EXPECT_TRUE(
        lines[1].startsWith(QString::fromLatin1("0001001;K\xF6hler, Andrea;;Wei\xDF"
                                                "dornweg 3;88045;Friedrichshafen;02;")))
        << lines[1].toStdString();
    // Without a customer row, the number comes from the installation itself and the other customer
    // columns stay empty.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("0007777;;;;;;01;")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral(";07541 3344;")));
}

}  // namespace
}  // namespace quarin::exchange
