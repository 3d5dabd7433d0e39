/*
 * Runs the XML import against a fresh main database and checks what arrives in its tables. A test
 * builds the file's bytes, Import writes them to disk and imports them, and Stored and Rows read
 * the results back from the database. The report gives the error count and the stored
 * measurements, while the log in the test services holds the messages. Database, log and duplicate
 * gate live as long as one test, so several imports within a test see each other's rows.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "db/connection.h"
#include "db/table.h"
#include "exchange/xml_file_builder.h"
#include "exchange/xml_measurement_import.h"
#include "records/measurement_store.h"
#include "support/main_database.h"
#include "support/temp_home.h"
#include "support/test_services.h"

namespace quarin::exchange {
namespace {

using db::Value;
using test::XmlFileBuilder;

// Members are destroyed in reverse order, so the connection in db_ goes before home_, the
// temporary home its file lies in.
class XmlImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path_);
        test::SeedInstallation(*db_, {.name1 = QStringLiteral("Maier Stamm")});
        // The trailing blanks are deliberate: the fuel's value row is expected as "Heizöl EL"
        // without them, so the import has to trim the translated name.
        t_.translator.Set(QStringLiteral("FormGer"), QStringLiteral("@FUEL_LIGHT_OIL"),
                          QStringLiteral("Heizöl EL  "));
        t_.translator.Set(QStringLiteral("FormGer"), QStringLiteral("@FUEL_NAT_GAS"),
                          QStringLiteral("Erdgas L"));
    }

    // Each call overwrites the same file, so a test can import several contents one after another.
    // The open check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    FileImportReport Import(const QByteArray& bytes) {
        const QString file = home_.File(QStringLiteral("m.xmlfg"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        // Closing flushes the buffered bytes; without it the import could read a file that is
        // still empty or cut short.
        out.close();
        // The gate outlives a single import, so it is reset here to let each import start anew.
        gate_.Reset();
        return ImportXmlFile(file, *db_, t_.services, gate_, FileImportOptions());
    }

    // Loads the measurement by its mid instead of relying on the report, so the checks see what
    // really reached the tables. The result of Load is dereferenced at once, so the row must
    // exist.
    records::StoredMeasurement Stored(const FileImportReport& report, size_t i) {
        EXPECT_LT(i, report.stored.size());
        return *records::MeasurementStore(*db_).Load(report.stored.at(i).mid);
    }

    std::vector<db::Record> Rows(QStringView table) { return db::Table(*db_, table).All(); }

    test::TempHome home_;
    QString path_;
    std::unique_ptr<db::Connection> db_;
    test::TestServices t_;
    records::DuplicateGate gate_;
};

TEST_F(XmlImportTest, StoresEachMeasurementWithItsValueRowsCopiesAndLinks) {
    using B = XmlFileBuilder;
    // The elements are deliberately not in the order of the expected rows, which are compared by
    // number. The list mixes plain numbers with special cases: a decimal comma without an ERROR
    // attribute, an error code, a boolean, a negative pressure, and an element with an unknown
    // unit.
    const QString values =
        B::Value("T_BOILER", "UNIT_DEG_C", "61") + B::Value("T_FLUE", "UNIT_DEG_C", "123.45") +
        B::Value("O2", "UNIT_VOL_PERCENT", "4,5", "") + B::Value("LAMBDA", "", "1.274") +
        B::Value("CO_DIL", "UNIT_PPM", "12", "ERR_RANGE") + B::Value("OILDERIV", "", "true") +
        B::Value("CO_NORM_EXH", "UNIT_PPM", "30") + B::Value("O2_EXH", "UNIT_VOL_PERCENT", "3") +
        B::Value("O2_RING", "UNIT_VOL_PERCENT", "20.9") + B::Value("P_RING", "UNIT_PA", "-2.5") +
        B::Value("SPEED", "UNIT_XYZ", "7");
    B file;
    // The two dates use different notations, the first with blanks around it. Both must be read as
    // the same day.
    file.Customer("4711", "Maier",
                  B::Fireplace("01", "FUEL_LIGHT_OIL",
                               B::Measurement(" 24.12.23 ", "14:05:00", values) +
                                   B::Measurement("2023-12-24", "14:06:30", "")));
    const FileImportReport report = Import(file.Bytes());
    EXPECT_EQ(report.errors, 0) << t_.log.Lines().join('\n').toStdString();
    ASSERT_EQ(report.stored.size(), 2u);

    const records::StoredMeasurement first = Stored(report, 0);
    // The number can be traced from the other fields: H, then 402 from Messart, 231224 and 1405
    // from date and time, and 123456 from the digits of KR12-3456. The seconds do not appear in
    // it.
    EXPECT_EQ(first.row.Messnr, "H4022312241405123456");
    EXPECT_EQ(first.row.Zeit, QDateTime(QDate(2023, 12, 24), QTime(14, 5, 0)));
    EXPECT_EQ(first.row.Messart, 402);
    EXPECT_EQ(first.row.Version, 1);
    EXPECT_EQ(first.row.SerNr, "KR12-3456");
    EXPECT_EQ(first.row.Typname, "HW8 Pro");
    EXPECT_EQ(first.row.TID, "00001/0002");
    EXPECT_EQ(first.row.AID, 5);  // linked to the seeded installation
    EXPECT_EQ(first.row.copies.PrNr, "7");
    EXPECT_EQ(first.row.copies.PrName, "Prüfer");
    EXPECT_FALSE(first.row.Importquelle.has_value());
    ASSERT_TRUE(first.raw.has_value());

    struct Row {
        int nr;
        const char* label;
        const char* value;
        const char* unit;
    };
    // Thirteen rows come from eleven value elements and the fuel. Ten of the elements give a row
    // each, SPEED gives none, the fuel gives row 3, and rows 30 and 40 are headings with neither
    // value nor unit. 123.45 becomes "123,5" with one decimal and 1.274 becomes "1,27" with two,
    // while O2 and CO_DIL end up as a dash. The label O2 occurs three times, so only the number
    // tells those rows apart.
    const Row expected[] = {
        {3, "@BRENNSTOFF", "Heizöl EL", ""},
        {6, "T-G", "123,5", "°C"},
        {7, "O2", "-", "V%"},
        {8, "CO", "-", "ppm"},
        {17, "Lambda", "1,27", ""},
        {20, "T-K", "61", "°C"},
        {26, "Ölderiv.", "@JA", ""},
        {30, "@COMESSUNG", "", ""},
        {31, "O2", "3,0", "V%"},
        {33, "CO-0", "30", "ppm"},
        {40, "@RINGSPALT", "", ""},
        {41, "O2", "20,9", "V%"},
        {44, "P", "-2,5", "Pa"},
    };
    const std::vector<records::ValueRow> rows = first.ValuesByNr();
    // Has to stop the test on a mismatch, because the loop runs over rows and uses the same index
    // for expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Nr, expected[i].nr);
        EXPECT_EQ(rows[i].Bezeichnung, expected[i].label);
        EXPECT_EQ(rows[i].Wert, expected[i].value);
        // A unit that is not set and an empty one count as equal here.
        EXPECT_EQ(rows[i].Einheit.value_or(QString()), expected[i].unit);
    }

    const records::StoredMeasurement second = Stored(report, 1);
    EXPECT_EQ(second.row.TID, "00001/0004");
    ASSERT_EQ(second.values.size(), 1u);  // only the fuel: absent values give no rows

    // Both measurements belong to one fireplace, so there is one row here for the pair, while
    // MessIn has one row for each measurement.
    const std::vector<db::Record> kundenin = Rows(u"Kundenin");
    ASSERT_EQ(kundenin.size(), 1u);
    EXPECT_EQ(kundenin[0].Get(u"ID").Int(), 1);
    EXPECT_EQ(kundenin[0].Get(u"KndNr").ToText(), "4711");
    EXPECT_EQ(kundenin[0].Get(u"ANr").ToText(), "01");
    EXPECT_EQ(kundenin[0].Get(u"AName").ToText(), "Heizraum");
    EXPECT_EQ(kundenin[0].Get(u"AOrt").ToText(), "Haagen");
    EXPECT_EQ(kundenin[0].Get(u"KOrt").ToText(), "Lörrach");
    EXPECT_EQ(Rows(u"MessIn").size(), 2u);
}

// Customer, fireplace and inspector share one address layout; each text
// lands in its own copy field, the fireplace's telephone nowhere, and a
// fireplace without inspector or address keeps none of the previous one's.
TEST_F(XmlImportTest, AddressesLandInTheirCopyFieldsAndDoNotCarryOver) {
    // %1 and %2 mark where each fireplace's measurement goes. The texts differ from one address to
    // the next, down to "Talweg 3" and "Talweg 3a", so a value that lands in the wrong field shows
    // up.
    const QString customer = QStringLiteral(
        "<CUSTOMER CUSTOMERID=\"9000\"><ADDRESS><NAME>Berta Huber</NAME>"
        "<STREET>Talweg 3</STREET><POSTCODE>79100</POSTCODE><CITY>Freiburg</CITY>"
        "<TELEPHONE>0761 22</TELEPHONE></ADDRESS>"
        "<FIREPLACE FIREPLACENUMBER=\"02\"><ADDRESS><NAME>Keller</NAME>"
        "<STREET>Talweg 3a</STREET><POSTCODE>79101</POSTCODE><CITY>Au</CITY>"
        "<TELEPHONE>0761 99</TELEPHONE></ADDRESS>"
        "<TESTER TESTERID=\"12\"><ADDRESS><NAME>Kurt Fege</NAME><STREET>Ring 5</STREET>"
        "<POSTCODE>79102</POSTCODE><CITY>Merzhausen</CITY><TELEPHONE>0761 55</TELEPHONE>"
        "</ADDRESS></TESTER>%1</FIREPLACE>"
        "<FIREPLACE FIREPLACENUMBER=\"03\">%2</FIREPLACE></CUSTOMER>");
    XmlFileBuilder file;
    // Sets body directly because Customer and Fireplace write fixed addresses, which could not
    // tell the three address blocks apart.
    file.body = customer.arg(XmlFileBuilder::Measurement("01.02.24", "08:00:00", ""),
                             XmlFileBuilder::Measurement("01.02.24", "09:00:00", ""));
    const FileImportReport report = Import(file.Bytes());
    EXPECT_EQ(report.errors, 0) << t_.log.Lines().join('\n').toStdString();
    ASSERT_EQ(report.stored.size(), 2u);

    using C = records::MeasurementCopies;
    // One line of the table drives three checks: the pointer to member picks the field in both
    // measurements' copies, and the name serves as the failure trace and as the column name in
    // Kundenin.
    struct Field {
        const char* name;
        QString C::*member;
        const char* first;   // fireplace 02 with address and inspector
        const char* second;  // fireplace 03 with neither
    };
    const Field fields[] = {
        {"KndNr", &C::KndNr, "9000", "9000"},
        {"KName", &C::KName, "Berta Huber", "Berta Huber"},
        {"KStrasse", &C::KStrasse, "Talweg 3", "Talweg 3"},
        {"KPLZ", &C::KPLZ, "79100", "79100"},
        {"KOrt", &C::KOrt, "Freiburg", "Freiburg"},
        {"KTel", &C::KTel, "0761 22", "0761 22"},
        {"ANr", &C::ANr, "02", "03"},
        {"AName", &C::AName, "Keller", ""},
        {"AStrasse", &C::AStrasse, "Talweg 3a", ""},
        {"APLZ", &C::APLZ, "79101", ""},
        {"AOrt", &C::AOrt, "Au", ""},
        {"PrNr", &C::PrNr, "12", ""},
        {"PrName", &C::PrName, "Kurt Fege", ""},
        {"PrStrasse", &C::PrStrasse, "Ring 5", ""},
        {"PrPlz", &C::PrPlz, "79102", ""},
        {"PrOrt", &C::PrOrt, "Merzhausen", ""},
        {"PrTel", &C::PrTel, "0761 55", ""},
    };
    const C first = Stored(report, 0).row.copies;
    const C second = Stored(report, 1).row.copies;
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(first.*f.member, QString::fromUtf8(f.first));
        EXPECT_EQ(second.*f.member, QString::fromUtf8(f.second));
    }

    // Only the fireplace with an address has a transfer row; it names the
    // customer and the fireplace.
    const std::vector<db::Record> kundenin = Rows(u"Kundenin");
    ASSERT_EQ(kundenin.size(), 1u);
    for (const Field& f : fields) {
        // The inspector's fields are left out, since the transfer row is checked for customer and
        // fireplace only.
        if (QByteArray(f.name).startsWith("Pr"))
            continue;
        SCOPED_TRACE(f.name);
        EXPECT_EQ(kundenin[0].Get(QString::fromLatin1(f.name)).ToText(),
                  QString::fromUtf8(f.first));
    }
}

TEST_F(XmlImportTest, AFileThatCannotBeReadIsOneProblemAndStoresNothing) {
    const QString missing = home_.File(QStringLiteral("gone.xmlfg"));
    // Calls the import directly, because Import would create the file first.
    const FileImportReport report =
        ImportXmlFile(missing, *db_, t_.services, gate_, FileImportOptions());
    EXPECT_EQ(report.errors, 1);
    EXPECT_TRUE(report.stored.empty());
    // The log must hold exactly a heading and one error line. The count is asserted first since
    // both lines are then read by index.
    ASSERT_EQ(t_.log.Lines().size(), 2);
    EXPECT_EQ(t_.log.Lines()[0], "XML Import Info");
    EXPECT_TRUE(t_.log.Lines()[1].startsWith(QStringLiteral("Error: ") + missing + ": "))
        << t_.log.Lines()[1].toStdString();
    EXPECT_TRUE(Rows(u"messung").empty());
}

TEST_F(XmlImportTest, ADateThatDoesNotExistSkipsOnlyThatMeasurement) {
    using B = XmlFileBuilder;
    B file;
    // 31 February is well-formed but not a day in the calendar. The measurement after it is valid,
    // which shows that the import goes on past the bad one.
    file.Customer("4711", "Maier",
                  B::Fireplace("01", "FUEL_NAT_GAS",
                               B::Measurement("31.02.23", "10:00:00", "") +
                                   B::Measurement("01.03.23", "10:00:00", "")));
    const FileImportReport report = Import(file.Bytes());
    EXPECT_EQ(report.errors, 1);
    ASSERT_EQ(report.stored.size(), 1u);
    // The skipped measurement leaves no gap in the report, so index 0 is the one of 1 March.
    EXPECT_EQ(Stored(report, 0).row.Zeit, QDateTime(QDate(2023, 3, 1), QTime(10, 0)));
    EXPECT_TRUE(t_.log.Lines().join('\n').contains("Error: Invalid date"));
}

TEST_F(XmlImportTest, AnUnknownFuelClearsTheNameOfThePreviousFireplace) {
    using B = XmlFileBuilder;
    B file;
    file.Customer(
        "4711", "Maier",
        B::Fireplace("01", "FUEL_NAT_GAS", B::Measurement("01.03.23", "10:00", "")) +
            B::Fireplace("02", "FUEL_MOON_DUST", B::Measurement("01.03.23", "11:00", "")));
    const FileImportReport report = Import(file.Bytes());
    ASSERT_EQ(report.stored.size(), 2u);
    // The single value row of the first measurement is its fuel. The second has no row at all, so
    // "Erdgas L" was not carried over from fireplace 01.
    EXPECT_EQ(Stored(report, 0).values.size(), 1u);
    EXPECT_TRUE(Stored(report, 1).values.empty());
    EXPECT_EQ(Rows(u"Kundenin").size(), 2u);
    // The rows are numbered from 1, so the second fireplace gets 2.
    EXPECT_EQ(Rows(u"Kundenin")[1].Get(u"ID").Int(), 2);
}

TEST_F(XmlImportTest, TheSameFileTwiceAnsweredNoStoresNothingNew) {
    using B = XmlFileBuilder;
    B file;
    file.Customer("4711", "Maier",
                  B::Fireplace("01", "FUEL_NAT_GAS", B::Measurement("01.03.23", "10:00", "")));
    ASSERT_EQ(Import(file.Bytes()).stored.size(), 1u);
    // The answer has to be queued before the second import, which asks about the measurement it
    // already finds stored.
    t_.prompter.QueueYesNo(false);
    const FileImportReport again = Import(file.Bytes());
    EXPECT_TRUE(again.stored.empty());
    // Declining is a normal outcome and does not count as an error; the row from the first import
    // stays the only one.
    EXPECT_EQ(again.errors, 0);
    EXPECT_EQ(Rows(u"messung").size(), 1u);
}

TEST_F(XmlImportTest, ProblemsAreReportedAndStopTheMappingAfterTheFuelStep) {
    using B = XmlFileBuilder;
    // The bytes are held as a QByteArray, so each case owns its file content after the builders
    // have produced it.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    B badSerial;
    badSerial.serial = QStringLiteral("XX12-3456");
    badSerial.Customer("4711", "M",
                       B::Fireplace("01", "FUEL_NAT_GAS", B::Measurement("01.03.23", "10:00", "")));
    B unknownFuel;
    unknownFuel.Customer(
        "4711", "M", B::Fireplace("01", "FUEL_MOON_DUST", B::Measurement("01.03.23", "10:00", "")));
    B good;
    good.Customer("4711", "M",
                  B::Fireplace("01", "FUEL_NAT_GAS", B::Measurement("01.03.23", "10:00", "")));
    QByteArray broken = good.Bytes();
    // Breaks the closing tag behind the measurement, so the parser has already passed the
    // fireplace's whole content when it fails.
    broken.replace("</FIREPLACE>", "</FIRE>");
    const Case cases[] = {
        {"serial number", badSerial.Bytes(), "Error: Invalid serial number: XX12-3456"},
        {"unknown fuel", unknownFuel.Bytes(), "Error: Unknown Fuel: \"FUEL_MOON_DUST\""},
        {"malformed", broken, "Error: XML-Error\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, a message from an earlier case could satisfy the search below.
        t_.log.ClearLog();
        const FileImportReport report = Import(c.bytes);
        EXPECT_TRUE(report.Failed());
        EXPECT_TRUE(report.stored.empty());
        EXPECT_TRUE(t_.log.Lines().join('\n').contains(c.message))
            << t_.log.Lines().join('\n').toStdString();
        // The fireplace's transfer row was written before the stop.
        EXPECT_EQ(Rows(u"Kundenin").size(), 1u);
    }
    EXPECT_TRUE(Rows(u"messung").empty());
}

}  // namespace
}  // namespace quarin::exchange
