/*
 * Tests for the import of cloud measurement files, run from the file on disk to the rows in a
 * database. Test data is built in memory, written into an input folder (containers are scrambled
 * first) and passed to ImportMBinFiles. Checks then use two sources: the returned report for
 * counts and error codes, and the database, pictures folder and backup folder for what the import
 * left behind. The fixture stores the scramble tables as settings before a test body runs, because
 * the importer is not handed them in the call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "db/connection.h"
#include "db/settings.h"
#include "db/table.h"
#include "exchange/mbin_file_builder.h"
#include "exchange/mbin_import.h"
#include "records/measurement_store.h"
#include "support/main_database.h"
#include "support/temp_home.h"
#include "support/test_services.h"

namespace quarin::exchange {
namespace {

using db::Value;
using test::MBinContainer;
using test::MBinMeasurement;

// Header lines shared by the tests. Kind and measurement number are passed separately, so a test
// must keep MTYP and the digits inside MID in step itself where both matter. The fixed TIME has a
// two-digit year, 23, which the import reads as 2023.
QStringList Header(const QString& kind, const QString& mid) {
    return {QStringLiteral("DEV_TYP=HW8 Pro"), QStringLiteral("DEV_SERNR=KRAB-1234"),
            QStringLiteral("MTYP=") + kind,    QStringLiteral("MBEZ=Abgasmessung"),
            QStringLiteral("MID=") + mid,      QStringLiteral("TIME=24.12.23 14:05:00")};
}

// A complete flue gas measurement of kind 402, with customer, values, comment and as many pictures
// as asked for. The pictures differ in their last character (1, 2, ...), so their contents can be
// told apart. Umlauts and the degree sign survive Lines() because Latin-1 has them at the same
// codes as Windows-1252.
MBinMeasurement FlueGas(const QString& mid, int pictures = 0) {
    MBinMeasurement m;
    m.header = MBinMeasurement::Lines(Header(QStringLiteral("402"), mid));
    m.customer = MBinMeasurement::Lines({QStringLiteral("KNR=4711"), QStringLiteral("KNAME=Maier"),
                                         QStringLiteral("KORT=Lörrach"), QStringLiteral("ANR=01"),
                                         QStringLiteral("ANAME=Heizraum"),
                                         QStringLiteral("BRFUEL=Heizöl EL"),
                                         QStringLiteral("PNR=7"), QStringLiteral("PNAME=Prüfer")});
    // The lines are not in the order of their row numbers: O2 becomes row 7 and T-G row 6. They
    // also hold the awkward forms: blanks around 123,4, an empty label for FG_VOK, and a key that
    // has no row number at all.
    m.values = MBinMeasurement::Lines(
        {QStringLiteral("FG_FUEL=[Brennstoff]Heizöl EL"), QStringLiteral("FG_O2=[O2]4,5;%"),
         QStringLiteral("FG_TG=[T-G] 123,4 ;°C"), QStringLiteral("FG_VOK=[]1"),
         QStringLiteral("FG_UNKNOWN=[X]1;%")});
    m.comment = "Brenner gereinigt";
    for (int n = 0; n < pictures; ++n)
        m.pictures.push_back(QByteArray("\xFF\xD8jpeg ") + QByteArray::number(n + 1));
    return m;
}

// Gives each test its own home folder, database and services. Members are destroyed in reverse
// order of declaration, so home_ outlives the connection to the database file that lies in it.
class MBinImportTest : public ::testing::Test {
protected:
    // The scramble settings must be in the database before a container is imported. Both option
    // folders end in a slash because the tests append file names to them directly. Only the input
    // folder is created here, since Write() needs it; the fixture leaves the other two to the
    // import.
    void SetUp() override {
        path_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        db_ = test::NewMainDatabase(path_);
        test::SeedInstallation(*db_, {});
        db::Settings settings(db_.get());
        settings.WriteSetting(QStringLiteral("CloudScrambleA"), scramble_.SettingA());
        settings.WriteSetting(QStringLiteral("CloudScrambleB"), scramble_.SettingB());
        options_.picturesFolder = home_.File(QStringLiteral("pics/"));
        options_.importBackupFolder = home_.File(QStringLiteral("ImportBak/"));
        QDir().mkpath(home_.File(QStringLiteral("in")));
    }

    // Truncates an existing file, so a test can write the same name again with other content. The
    // full path is returned for the import list and for later existence checks.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString file = home_.File(QStringLiteral("in/") + name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return file;
    }
    // Scrambling is an XOR with the two tables, so Apply() serves in both directions and the
    // importer gets Plain() back with the same tables.
    QString WriteContainer(const QString& name, const MBinContainer& c) {
        return Write(name, scramble_.Apply(c.Plain()));
    }

    // The gate is a member and would otherwise carry its state from one import to the next within
    // a test. Resetting it makes every call start as a separate run.
    FileImportReport Import(const QStringList& files) {
        gate_.Reset();
        return ImportMBinFiles(files, *db_, t_.services, gate_, options_);
    }

    // Reads the measurement back from the database by the key in the report, so the checks see
    // what was stored and not what was parsed. EXPECT_LT does not stop the function; with too
    // large an index, at() then throws instead of reading past the vector.
    records::StoredMeasurement Stored(const FileImportReport& report, size_t i) {
        EXPECT_LT(i, report.stored.size());
        return *records::MeasurementStore(*db_).Load(report.stored.at(i).mid);
    }
    int Count(QStringView table) { return db::Table(*db_, table).Count(); }
    // Sorted by name, so the result can be compared with a fixed list. A folder that does not
    // exist gives an empty list, which lets tests check for no pictures even if the import never
    // created it.
    QStringList Pictures() {
        return QDir(options_.picturesFolder).entryList(QDir::Files, QDir::Name);
    }

    test::TempHome home_;
    test::TestScramble scramble_;
    QString path_;
    std::unique_ptr<db::Connection> db_;
    test::TestServices t_;
    records::DuplicateGate gate_;
    FileImportOptions options_;
};

// Follows one file through everything an import produces: the measurement row, value rows, the
// customer row in Kundenin, picture files and the move to the backup folder. The two pictures must
// be named after the measurement number with _P1 and _P2, counted from 1.
TEST_F(MBinImportTest, SingleFileStoresItsRowValuesCustomerCommentAndPictures) {
    const QString file =
        Write(QStringLiteral("a.mBin"),
              test::SingleMBinFile(FlueGas(QStringLiteral("H4022312241405123456"), 2)));
    const FileImportReport report = Import({file});
    EXPECT_EQ(report.errors, 0) << t_.log.Lines().join('\n').toStdString();
    EXPECT_EQ(report.filesImported, 1);
    ASSERT_EQ(report.stored.size(), 1u);
    ASSERT_TRUE(report.stored[0].committed);

    const records::StoredMeasurement m = Stored(report, 0);
    EXPECT_EQ(m.row.Messnr, "H4022312241405123456");
    EXPECT_EQ(m.row.Messart, 402);
    EXPECT_EQ(m.row.Version, 0);
    EXPECT_EQ(m.row.Bezeichnung, "Abgasmessung");
    EXPECT_EQ(m.row.Typname, "HW8 Pro");
    EXPECT_EQ(m.row.SerNr, "KRAB-1234");
    EXPECT_EQ(m.row.Zeit, QDateTime(QDate(2023, 12, 24), QTime(14, 5, 0)));
    EXPECT_EQ(m.row.TID, "00001/0001");
    EXPECT_EQ(m.row.Kommentar, "Brenner gereinigt");
    EXPECT_EQ(m.row.AID, 5);
    EXPECT_EQ(m.row.copies.KndNr, "4711");
    EXPECT_EQ(m.row.copies.ANr, "01");

    struct Row {
        int nr;
        const char* label;
        const char* value;
        const char* unit;
        bool print;
    };
    // Kind 402's list: FG_FUEL 3, FG_TG 6, FG_O2 7, FG_VOK 45; unknown keys
    // give no row.
    const Row expected[] = {
        {3, "Brennstoff", "Heizöl EL", "", true},
        {6, "T-G", "123,4", "°C", true},
        {7, "O2", "4,5", "%", true},
        {45, "", "1", "", false},
    };
    const std::vector<records::ValueRow> rows = m.ValuesByNr();
    // Has to be an ASSERT: the loop below indexes expected[] with the position in rows, so a
    // longer result would read past the array.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Nr, expected[i].nr);
        EXPECT_EQ(rows[i].Bezeichnung, QString::fromUtf8(expected[i].label));
        EXPECT_EQ(rows[i].Wert, QString::fromUtf8(expected[i].value));
        // The unit is optional. A row without one compares equal to an empty string here, so
        // FG_VOK passes whether its unit is absent or empty.
        EXPECT_EQ(rows[i].Einheit.value_or(QString()), QString::fromUtf8(expected[i].unit));
        EXPECT_EQ(rows[i].Dez, 0);
        EXPECT_EQ(rows[i].Drucken, expected[i].print);
    }

    const std::vector<db::Record> kundenin = db::Table(*db_, u"Kundenin").All();
    ASSERT_EQ(kundenin.size(), 1u);
    EXPECT_EQ(kundenin[0].Get(u"KName").ToText(), "Maier");
    EXPECT_EQ(kundenin[0].Get(u"ANr").ToText(), "01");
    EXPECT_EQ(kundenin[0].Get(u"KOrt").ToText(), "Lörrach");
    EXPECT_EQ(kundenin[0].Get(u"Brennstoff").ToText(), "Heizöl EL");

    EXPECT_EQ(Pictures(),
              QStringList({"H4022312241405123456_P1.jpg", "H4022312241405123456_P2.jpg"}));
    // The file is moved, not copied: gone from the input folder and present under its own name in
    // the backup folder.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(options_.importBackupFolder + QStringLiteral("a.mBin")));
}

// Kinds 130, 131 and 132 are stored as 121, 122 and 110, with a version above 0 that tells them
// from a native one. The last case is a native 121 and keeps version 0. Its number ends in 57
// because the first case is rewritten to T1212312241405123456; the same ending would make it a
// duplicate of that one.
TEST_F(MBinImportTest, MappedKindsAreStoredUnderTheDecodedKind) {
    struct Case {
        const char* mid;
        int stored;
        int version;
        const char* messnr;
    };
    // The kind in characters 2-4 is replaced; the rest stays (characters 5
    // to 20).
    const Case cases[] = {
        {"T1302312241405123456", 121, 3, "T1212312241405123456"},
        {"T1312312241405123456", 122, 3, "T1222312241405123456"},
        {"T1322312241405123456", 110, 4, "T1102312241405123456"},
        {"T1212312241405123457", 121, 0, "T1212312241405123457"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mid);
        MBinMeasurement m;
        const QString mid = QString::fromLatin1(c.mid);
        // Takes the kind out of the number itself, so MTYP and MID agree: T1302312241405123456
        // gives 130.
        m.header = MBinMeasurement::Lines(Header(mid.mid(1, 3), mid));
        m.values = MBinMeasurement::Lines({QStringLiteral("DP_AVR=[Mittel]12;mbar")});
        const FileImportReport report =
            Import({Write(QStringLiteral("k%1.mbin").arg(i++), test::SingleMBinFile(m))});
        ASSERT_EQ(report.stored.size(), 1u);
        const records::StoredMeasurement s = Stored(report, 0);
        EXPECT_EQ(s.row.Messart, c.stored);
        EXPECT_EQ(s.row.Version, c.version);
        EXPECT_EQ(s.row.Messnr, QString::fromLatin1(c.messnr));
    }
}

// A pressure list has rows whose numbers depend on DP_COUNT. With c = 2, sample k lands at 7 + k
// for k = 0 and 1, DP_PEND at 7 + c = 9, and the first sensor row at c + 8 = 10. The samples carry
// no label in the file, so they get P1 and P2, one more than the number in their key.
TEST_F(MBinImportTest, PressureListsAddTheirSampleRows) {
    MBinMeasurement m;
    m.header = MBinMeasurement::Lines(Header(QStringLiteral("130"), QStringLiteral("T130X")));
    m.values = MBinMeasurement::Lines(
        {QStringLiteral("DP_AVR=[Mittel]12,0;mbar"), QStringLiteral("DP_COUNT=2"),
         QStringLiteral("DP_INTERVALL=5;s"), QStringLiteral("DP_PDIFF_P=[Diff]0,2;mbar"),
         QStringLiteral("DP_PN00=100,1;mbar"), QStringLiteral("DP_PN01=100,0;mbar"),
         QStringLiteral("DP_PN02=99,9;mbar"), QStringLiteral("DP_PEND=[Ende]99,9;mbar"),
         QStringLiteral("DP_SEN1START=[S1]1"), QStringLiteral("DP_SEN2DIFF=[S2]2")});
    const FileImportReport report =
        Import({Write(QStringLiteral("p.mbin"), test::SingleMBinFile(m))});
    ASSERT_EQ(report.stored.size(), 1u);
    const std::vector<records::ValueRow> rows = Stored(report, 0).ValuesByNr();
    struct Row {
        int nr;
        const char* label;
        const char* value;
    };
    // 121 version 3 with c = 2: samples at 7 and 8 ("P1", "P2"; DP_PN02 is
    // beyond the count), DP_PEND at 9, the sensors from 10 (c + 8) on.
    const Row expected[] = {{1, "Mittel", "12,0"}, {3, "@ANZAHL", "2"}, {4, "@INTERVALL", "5"},
                            {5, "Diff", "0,2"},    {7, "P1", "100,1"},  {8, "P2", "100,0"},
                            {9, "Ende", "99,9"},   {10, "S1", "1"},     {15, "S2", "2"}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Nr, expected[i].nr);
        EXPECT_EQ(rows[i].Bezeichnung, QString::fromUtf8(expected[i].label));
        EXPECT_EQ(rows[i].Wert, QString::fromUtf8(expected[i].value));
    }
}

// For kind 401 the samples go into the text block tStrings and not into value rows. Reading stops
// at the first gap, so DP_PN04 is dropped because DP_PN03 is absent. The first sample, 100,1, sets
// one decimal for the rest, which turns 99,96 into 100,0.
TEST_F(MBinImportTest, PressureCurveSamplesBecomeTheCurveBlock) {
    MBinMeasurement m;
    m.header = MBinMeasurement::Lines(Header(QStringLiteral("401"), QStringLiteral("H401X")));
    m.values = MBinMeasurement::Lines(
        {QStringLiteral("DP_MTIME=[Messzeit]1,00;min"),
         QStringLiteral("DP_PSTART=[Start]100,1;mbar"), QStringLiteral("DP_INTERVALL=5"),
         QStringLiteral("DP_PN00=100,1;mbar"), QStringLiteral("DP_PN01=100,0;mbar"),
         QStringLiteral("DP_PN02=99,96;mbar"), QStringLiteral("DP_PN04=1;mbar")});
    const FileImportReport report =
        Import({Write(QStringLiteral("curve.mbin"), test::SingleMBinFile(m))});
    ASSERT_EQ(report.stored.size(), 1u);
    const records::StoredMeasurement s = Stored(report, 0);
    // Three samples (DP_PN03 is missing), 1 decimal as the first one shows,
    // the interval with 2 decimals; names and values right-aligned in 10.
    EXPECT_EQ(s.row.tStrings,
              "Values    : 3\r\n"
              "Intervall : 5,00\r\n"
              "Decimal   : 1\r\n"
              "Units     : mbar\r\n"
              "         P\r\n"
              "      mbar\r\n"
              "     100,1\r\n"
              "     100,0\r\n"
              "     100,0");
    const std::vector<records::ValueRow> rows = s.ValuesByNr();
    ASSERT_EQ(rows.size(), 3u);  // the samples are no value rows
    EXPECT_EQ(rows[2].Bezeichnung, "@INTERVALL");
    // The DP_INTERVALL line in this file has no unit, so the s is supplied by the import.
    EXPECT_EQ(rows[2].Einheit, "s");
}

// Event lines go into the block with their leading blanks, unlike ordinary values, which are
// trimmed. The blanks matter because the columns end at characters 3, 11, 18 and 26, the same as
// in the heading line; trimming would shift each event against it. Kind 131 is stored as 122 here
// too.
TEST_F(MBinImportTest, PressureMonitorKeepsItsEventLinesAsWritten) {
    MBinMeasurement m;
    m.header = MBinMeasurement::Lines(
        Header(QStringLiteral("131"), QStringLiteral("T1312312241405123456")));
    m.values = MBinMeasurement::Lines({QStringLiteral("DM_PSOLL=[Soll]50,0;mbar"),
                                       QStringLiteral("DM_MTIME=[Dauer]3600"),
                                       QStringLiteral("DM_COUNT=[Ereignisse]2"),
                                       QStringLiteral("DM_EV01=  1   14:10   48,5      12"),
                                       QStringLiteral("DM_EV02=  2   15:02   47,9       3")});
    const FileImportReport report =
        Import({Write(QStringLiteral("monitor.mbin"), test::SingleMBinFile(m))});
    ASSERT_EQ(report.stored.size(), 1u);
    const records::StoredMeasurement s = Stored(report, 0);
    EXPECT_EQ(s.row.Messart, 122);
    EXPECT_EQ(s.row.tStrings,
              "Values    : 2\r\n"
              "Duration  : 3600\r\n"
              "Decimal   : 1\r\n"
              "Units     : mbar\r\n"
              "P\r\n"
              "mbar\r\n"
              "Nr.    Min. P/mbar Dauer/s\r\n"
              "  1   14:10   48,5      12\r\n"
              "  2   15:02   47,9       3");
    EXPECT_EQ(s.values.size(), 3u);  // DM_PSOLL, DM_MTIME, DM_COUNT
}

// The title does not become a value row; it goes into the designation after @CHECKLISTE and
// replaces the MBEZ text of the header. Items are read in sequence from CL_01, so the missing
// CL_03 ends the list and CL_04 is not stored, which leaves two rows.
TEST_F(MBinImportTest, ChecklistTakesItsTitleAndItemsUntilOneIsMissing) {
    MBinMeasurement m;
    m.header = MBinMeasurement::Lines(Header(QStringLiteral("414"), QStringLiteral("C1")));
    m.values = MBinMeasurement::Lines(
        {QStringLiteral("CL_TITLE=Wartung"), QStringLiteral("CL_01=[Filter]OK"),
         QStringLiteral("CL_02=[Düse]OK"), QStringLiteral("CL_04=[Pumpe]OK")});
    const FileImportReport report =
        Import({Write(QStringLiteral("c.mbin"), test::SingleMBinFile(m))});
    ASSERT_EQ(report.stored.size(), 1u);
    const records::StoredMeasurement s = Stored(report, 0);
    EXPECT_EQ(s.row.Bezeichnung, "@CHECKLISTE Wartung");
    ASSERT_EQ(s.values.size(), 2u);
    EXPECT_EQ(s.values[1].Bezeichnung, "Düse");
}

// Imports the same container twice and answers No the second time. Before the second run the test
// changes both things a rewrite would touch: the picture is deleted and the comment altered. The
// old comment and an empty pictures folder afterwards show that nothing was written again.
TEST_F(MBinImportTest, DeclinedDuplicateTouchesNothing) {
    MBinContainer c;
    c.measurements.push_back(FlueGas(QStringLiteral("H4022312241405123456"), 1));
    c.measurements.push_back(FlueGas(QStringLiteral("H4022312241405123457")));
    FileImportReport first = Import({WriteContainer(QStringLiteral("c.cloud"), c)});
    ASSERT_EQ(first.stored.size(), 2u) << t_.log.Lines().join('\n').toStdString();
    EXPECT_EQ(Stored(first, 1).row.TID, "00001/0002");
    ASSERT_EQ(Pictures().size(), 1u);
    QFile::remove(options_.picturesFolder + Pictures()[0]);

    c.measurements[0].comment = "anders";
    // One No is queued although both measurements are already stored, and neither may be stored
    // again.
    t_.prompter.QueueYesNo(false);
    const FileImportReport second = Import({WriteContainer(QStringLiteral("c.cloud"), c)});
    EXPECT_TRUE(second.stored.empty());
    // A declined file still counts as imported, even though it stored nothing.
    EXPECT_EQ(second.filesImported, 1);
    EXPECT_EQ(Count(u"messung"), 2);
    // These measurements do carry customer lines, so zero rows means that neither run left any
    // behind.
    EXPECT_EQ(Count(u"Kundenin"), 0);
    EXPECT_EQ(Stored(first, 0).row.Kommentar, "Brenner gereinigt");
    EXPECT_TRUE(Pictures().isEmpty());
    EXPECT_TRUE(t_.prompter.AllAnswersUsed());
}

// Damage in the second measurement must not undo the first, which stays stored, while the whole
// run ends there: the file does not count as imported, the intact file after it is not touched,
// and both stay in the input folder.
TEST_F(MBinImportTest, DamagedMeasurementStopsTheImportAndLeavesTheFileInPlace) {
    MBinContainer c;
    c.measurements.push_back(FlueGas(QStringLiteral("M1")));
    c.measurements.push_back(FlueGas(QStringLiteral("M2"), 1));
    QByteArray plain = c.Plain();
    // The second measurement's picture runs past its block.
    const qsizetype secondBlock =
        20 + 2 * 256 + c.text.size() + MBinContainer::Block(c.measurements[0]).size();
    // Skips the object count (4 bytes) and four 12-byte entries for header, values, customer and
    // comment, so this is the entry of the picture.
    const qsizetype pictureEntry = secondBlock + 4 + 4 * 12;
    // The length is the second field of an entry, hence + 4. The change is made on the plain
    // bytes, before scrambling, so the importer sees exactly 65536 there.
    test::PutU32(plain, pictureEntry + 4, 0x10000);
    const QString broken = Write(QStringLiteral("broken.cloud"), scramble_.Apply(plain));
    const QString later = Write(QStringLiteral("later.mbin"), test::SingleMBinFile(FlueGas("M3")));

    const FileImportReport report = Import({broken, later});
    EXPECT_EQ(report.dataError, 12);
    EXPECT_EQ(report.filesImported, 0);
    ASSERT_EQ(report.stored.size(), 1u);
    EXPECT_EQ(report.stored[0].messnr, "M1");
    EXPECT_EQ(Count(u"messung"), 1);
    EXPECT_TRUE(Pictures().isEmpty());
    EXPECT_TRUE(QFile::exists(broken));
    EXPECT_TRUE(QFile::exists(later));
    EXPECT_EQ(t_.prompter.Texts(QStringLiteral("error")), QStringList({"@DATAERROR 12"}));
}

// The measurement number becomes part of the picture file name, so one with path steps in it must
// not be used for that. The measurement itself is still stored; only its picture is refused, which
// counts as one error.
TEST_F(MBinImportTest, MeasurementNumberNeverNamesAPathOutsideThePicturesFolder) {
    const QString file = Write(QStringLiteral("evil.mbin"),
                               test::SingleMBinFile(FlueGas(QStringLiteral("../../evil"), 1)));
    const FileImportReport report = Import({file});
    ASSERT_EQ(report.stored.size(), 1u);
    EXPECT_EQ(report.errors, 1);  // the pictures were not written, and that is said
    EXPECT_TRUE(Pictures().isEmpty());
    // Looks one folder above the pictures folder, and the next check two folders above it, where
    // the number's two steps up would lead.
    EXPECT_FALSE(QFile::exists(home_.File(QStringLiteral("evil_P1.jpg"))));
    EXPECT_FALSE(QFile::exists(QDir(options_.picturesFolder).filePath("../../evil_P1.jpg")));
}

}  // namespace
}  // namespace quarin::exchange
