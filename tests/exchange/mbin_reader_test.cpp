/*
 * Tests for MBin2, which reads single measurement files and scrambled containers through one
 * interface. The calls build on each other: set the file name (and the tables for a container),
 * open, select a measurement, load a section, then read its lines or look up a key in it. Failures
 * are not thrown but kept as a code that the tests query afterwards. Files come from the byte
 * builder, so damage can be placed at a known offset, and ParseKeyLine is tested on its own
 * without a file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "exchange/mbin_file_builder.h"
#include "exchange/mbin_reader.h"
#include "support/temp_home.h"

namespace quarin::exchange {
namespace {

using test::MBinContainer;
using test::MBinMeasurement;

// A small measurement with each text section filled. The comment has two lines and the single byte
// FC for ü, so it shows both the splitting at CR LF and the decoding.
MBinMeasurement Sample(const QString& mid, int pictures = 0) {
    MBinMeasurement m;
    m.header = MBinMeasurement::Lines({QStringLiteral("DEV_TYP=HW8 Pro"),
                                       QStringLiteral("MID=") + mid, QStringLiteral("MTYP=402")});
    m.customer = MBinMeasurement::Lines({QStringLiteral("KNR=4711")});
    m.values = MBinMeasurement::Lines({QStringLiteral("FG_O2=[O2]4,5;%")});
    m.comment =
        "Brenner gereinigt\r\nD\xFC"
        "se getauscht";  // Windows-1252
    for (int n = 0; n < pictures; ++n)
        m.pictures.push_back(QByteArray("\xFF\xD8picture ") + QByteArray::number(n + 1));
    return m;
}

// Holds one reader per test. Some tests open several files with it in turn, so they also rely on a
// new SetFileName() and OpenFile() replacing the state of the previous file.
class MBinReaderTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = home_.File(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return path;
    }
    // Opens a container written scrambled with the test tables.
    void OpenContainer(const MBinContainer& c) {
        // The name must not end in .mbin, which would select the single file form. The tables are
        // set before OpenFile(), which needs them to read even the container's first fields.
        reader_.SetFileName(Write(QStringLiteral("cloud.dat"), scramble_.Apply(c.Plain())));
        ScrambleTables tables;
        tables.a = scramble_.a;
        tables.b = scramble_.b;
        reader_.SetScrambleTables(tables);
        reader_.OpenFile();
    }

    test::TempHome home_;
    test::TestScramble scramble_;
    MBin2 reader_;
};

// Without pictures no offset marks the end of the comment, so it runs to the end of the file. The
// upper-case extension must be recognised as well.
TEST_F(MBinReaderTest, SingleFileWithoutPicturesHasItsCommentToTheEnd) {
    const QByteArray file = test::SingleMBinFile(Sample(QStringLiteral("H4022312241405123456")));
    // o4 is 0: no pictures.
    ASSERT_EQ(file.mid(16, 16), QByteArray(16, '\0'));
    reader_.SetFileName(Write(QStringLiteral("m.MBIN"), file));
    reader_.OpenFile();
    ASSERT_EQ(reader_.ErrorCode(), 0);
    EXPECT_FALSE(reader_.IsContainer());
    EXPECT_EQ(reader_.MeasurementCount(), 1);
    EXPECT_TRUE(reader_.Log().contains(QStringLiteral("Mode: mBin1")));
    EXPECT_EQ(reader_.Log().back(), "ErrorCode 0/0");

    reader_.SelectMeasurement(0);
    ASSERT_EQ(reader_.ErrorCode(), 0);
    EXPECT_EQ(reader_.Mid(), "H4022312241405123456");
    EXPECT_EQ(reader_.PictureCount(), 0);
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Comment));
    EXPECT_EQ(reader_.Lines(), QStringList({"Brenner gereinigt", "Düse getauscht"}));
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Customer));
    EXPECT_EQ(reader_.Lines(), QStringList({"KNR=4711"}));
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Values));
    EXPECT_EQ(reader_.Lines(), QStringList({"FG_O2=[O2]4,5;%"}));
    EXPECT_TRUE(reader_.Picture(0).isEmpty());

    // A single file has index 0 only; the next one gives code 21.
    reader_.SelectMeasurement(1);
    EXPECT_EQ(reader_.ErrorCode(), 21);
}

// A picture has no stored length: it ends where the next one starts, and the last at the end of
// the file. The picture index counts from 0 but the extracted file name from 1, so index 3 is
// written as M1_P4.jpg.
TEST_F(MBinReaderTest, FourPicturesTheLastRunningToTheEndOfTheFile) {
    const MBinMeasurement m = Sample(QStringLiteral("M1"), 4);
    const QByteArray file = test::SingleMBinFile(m);
    reader_.SetFileName(Write(QStringLiteral("m.mbin"), file));
    reader_.OpenFile();
    reader_.SelectMeasurement(0);
    ASSERT_EQ(reader_.ErrorCode(), 0);
    EXPECT_EQ(reader_.PictureCount(), 4);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(reader_.Picture(n), m.pictures[static_cast<size_t>(n)]) << n;
    // The comment ends where picture 1 starts.
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Comment));
    EXPECT_EQ(reader_.SectionText(), "Brenner gereinigt\r\nDüse getauscht");

    const QString pics = home_.File(QStringLiteral("pics"));
    QDir().mkpath(pics);
    ASSERT_TRUE(reader_.ExtractPicture(3, pics, QStringLiteral("M1")));
    QFile p4(pics + QStringLiteral("/M1_P4.jpg"));
    ASSERT_TRUE(p4.open(QIODevice::ReadOnly));
    EXPECT_EQ(p4.readAll(), file.mid(file.size() - m.pictures[3].size()));
    // A measurement number with a path step in it is refused, and the caller learns this from the
    // return value.
    EXPECT_FALSE(reader_.ExtractPicture(0, pics, QStringLiteral("../M1")));

    // Picture 3 missing: picture 2 runs to the end, and the count is 4.
    QByteArray gap = file;
    // Picture offsets lie at 16, 20, 24 and 28, so this clears the third. Picture 4 keeps its
    // offset, which is why the count stays 4, but picture 2 does not use that offset as its end:
    // its data takes in everything up to the end of the file.
    test::PutU32(gap, 24, 0);
    reader_.SetFileName(Write(QStringLiteral("gap.mbin"), gap));
    reader_.OpenFile();
    reader_.SelectMeasurement(0);
    EXPECT_EQ(reader_.PictureCount(), 4);
    EXPECT_TRUE(reader_.Picture(2).isEmpty());
    EXPECT_EQ(reader_.Picture(1), m.pictures[1] + m.pictures[2] + m.pictures[3]);
}

// The second measurement has no customer object, so its third entry is the comment. A reader going
// by position would return the comment as the customer; going by type, it finds none. A missing
// section still loads successfully, with no lines and no error.
TEST_F(MBinReaderTest, ContainerListsItsMeasurementsAndFindsSectionsByType) {
    MBinContainer c;
    c.measurements.push_back(Sample(QStringLiteral("A1"), 2));
    MBinMeasurement second = Sample(QStringLiteral("A2"));
    second.customer.clear();  // no customer object
    c.measurements.push_back(second);
    OpenContainer(c);
    ASSERT_EQ(reader_.ErrorCode(), 0) << reader_.Log().join('\n').toStdString();
    EXPECT_TRUE(reader_.IsContainer());
    EXPECT_EQ(reader_.MeasurementCount(), 2);
    ASSERT_EQ(reader_.Directory().size(), 2u);
    EXPECT_EQ(reader_.Directory()[1].name, "Messung 2");
    EXPECT_EQ(reader_.Directory()[1].number, 2);
    // The first block starts after the 20-byte head, two 256-byte entries and the 12 characters of
    // "Cloud export": 20 + 512 + 12 = 544, logged in hex as $00000220. The index in the log counts
    // from 0, the stored number from 1.
    const QString entry = QStringLiteral("Messung  0 Pos:$%1 Len:%2   1 Messung 1")
                              .arg(20 + 2 * 256 + 12, 8, 16, QChar(u'0'))
                              .arg(MBinContainer::Block(c.measurements[0]).size());
    EXPECT_TRUE(reader_.Log().contains(entry)) << reader_.Log().join('\n').toStdString();
    EXPECT_TRUE(reader_.Log().contains(QStringLiteral("Cloud export")));

    reader_.SelectMeasurement(0);
    EXPECT_EQ(reader_.Mid(), "A1");
    EXPECT_EQ(reader_.PictureCount(), 2);
    EXPECT_EQ(reader_.Picture(1), c.measurements[0].pictures[1]);
    EXPECT_TRUE(reader_.Picture(2).isEmpty());
    reader_.SelectMeasurement(1);
    EXPECT_EQ(reader_.Mid(), "A2");
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Customer));
    EXPECT_TRUE(reader_.Lines().isEmpty());
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Values));
    EXPECT_TRUE(reader_.LookupKey(u"FG_O2"));
    EXPECT_EQ(reader_.ErrorCode(), 0);
}

// Either id 48 or version 2 is enough; only 47 with 3 fails both and gives code 7. The id that was
// read stays available even when the file is rejected.
TEST_F(MBinReaderTest, ContainerIsAcceptedByItsIdOrItsVersion) {
    struct Case {
        std::uint32_t id, version;
        int error;
    };
    for (const Case k : {Case{48, 2, 0}, Case{48, 3, 0}, Case{47, 2, 0}, Case{47, 3, 7}}) {
        MBinContainer c;
        c.id = k.id;
        c.version = k.version;
        c.measurements.push_back(Sample(QStringLiteral("A1")));
        OpenContainer(c);
        EXPECT_EQ(reader_.ErrorCode(), k.error) << k.id << "/" << k.version;
        EXPECT_EQ(reader_.FileId(), k.id);
    }
}

// The key must match in full and in case, and ends at the first equals sign, so Maier=Sohn stays
// whole. Square brackets are a label only directly after that sign; in mg/m3 [O2] they belong to
// the unit. An empty value still counts as found.
TEST(MBinKeyLineTest, SplitsLabelValueAndUnit) {
    struct Case {
        const char* line;
        const char* key;
        bool found;
        const char* label;
        const char* value;
        const char* unit;
    };
    const Case cases[] = {
        {"FG_O2=[O2]4,5;%", "FG_O2", true, "O2", "4,5", "%"},
        {"FG_O2=[O2] 4,5 ;%", "FG_O2", true, "O2", "4,5", "%"},
        {"DEV_SERNR=KRAB-1234", "DEV_SERNR", true, "", "KRAB-1234", ""},
        {"FG_O2X=[O2]1;%", "FG_O2", false, "", "", ""},
        {"fg_o2=[O2]1;%", "FG_O2", false, "", "", ""},
        {"FG_CO=[CO]12;mg/m3 [O2]", "FG_CO", true, "CO", "12", "mg/m3 [O2]"},
        {"LM_V=3;l", "LM_V", true, "", "3", "l"},
        {"KNAME=Maier=Sohn", "KNAME", true, "", "Maier=Sohn", ""},
        {"X=", "X", true, "", "", ""},
    };
    for (const Case& c : cases) {
        // A new result for each case, so no text from the previous line can make a check pass.
        MBin2::KeyValue kv;
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(ParseKeyLine(line, QString::fromLatin1(c.key), kv), c.found) << c.line;
        if (!c.found)
            continue;
        EXPECT_EQ(kv.label, QString::fromUtf8(c.label)) << c.line;
        EXPECT_EQ(kv.value, QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(kv.unit, QString::fromUtf8(c.unit)) << c.line;
    }
    // Value at most 200 characters, unit at most 20.
    MBin2::KeyValue kv;
    // The value is cut from 250 to 200 characters and the unit from 30 to 20. Cutting the value
    // must not lose the unit behind it.
    ASSERT_TRUE(ParseKeyLine(QStringLiteral("K=") + QString(250, u'v') + u';' + QString(30, u'u'),
                             u"K", kv));
    EXPECT_EQ(kv.value.size(), 200);
    EXPECT_EQ(kv.unit.size(), 20);
}

// The encoding is decided for each section, not for the file: the customer section starts with the
// mark and is UTF-8, while the values section has none and its byte B0 is read as the degree sign.
TEST_F(MBinReaderTest, TextIsUtf8AfterAByteOrderMarkElseWindows1252) {
    MBinMeasurement m = Sample(QStringLiteral("A1"));
    m.customer = "\xEF\xBB\xBFKNAME=J\xC3\xB6rg\r\nKORT=L\xC3\xB6rrach";
    // The literal is split because C is a hex digit and would otherwise be taken into the escape
    // \xB0.
    m.values =
        "FG_TG=[T-G]123;\xB0"
        "C";
    reader_.SetFileName(Write(QStringLiteral("t.mbin"), test::SingleMBinFile(m)));
    reader_.OpenFile();
    reader_.SelectMeasurement(0);
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Customer));
    ASSERT_TRUE(reader_.LookupKey(u"KORT"));
    EXPECT_EQ(reader_.Found().value, "Lörrach");
    ASSERT_TRUE(reader_.LoadSection(MBinSection::Values));
    ASSERT_TRUE(reader_.LookupKey(u"FG_TG"));
    EXPECT_EQ(reader_.Found().unit, "°C");
}

// Each case breaks one or two fields of a good file and states the code expected. Several values
// are chosen so that a check in 32-bit arithmetic would wrap round and accept them.
TEST_F(MBinReaderTest, DamagedFilesGiveTheirCodeAndNoReadOutsideTheFile) {
    const QByteArray good = test::SingleMBinFile(Sample(QStringLiteral("A1"), 1));
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;  // after opening and selecting measurement 0
    };
    QByteArray offsetBeyond = good;
    // The customer section ends where the values start, so this offset puts that end outside the
    // file too.
    test::PutU32(offsetBeyond, 8, 0x7FFFFFF0);  // values start far beyond the end
    QByteArray backwards = good;
    // Gives the customer section a length of 33 - 40 = -7.
    test::PutU32(backwards, 4, 40);  // customer starts after the values start
    test::PutU32(backwards, 8, 33);
    QByteArray pictureBeyond = good;
    // One byte past the end, the smallest offset that is out of range.
    test::PutU32(pictureBeyond, 16, static_cast<std::uint32_t>(good.size() + 1));
    QByteArray headerBeyond = good;
    test::PutU32(headerBeyond, 4, 0xFFFFFFFF);

    MBinContainer container;
    container.measurements.push_back(Sample(QStringLiteral("A1"), 1));
    const QByteArray plain = container.Plain();
    QByteArray manyMeasurements = plain;
    // 0x01000000 entries of 256 bytes make 2^32, which is 0 in 32 bits, so a directory size
    // computed that way would seem to fit.
    test::PutU32(manyMeasurements, 8, 0x01000000);
    QByteArray blockBeyond = plain;
    test::PutU32(blockBeyond, 20 + 4, 0x7FFFFFFF);  // block length
    QByteArray manyObjects = plain;
    const qsizetype block = 20 + 256 + container.text.size();
    // Here 0x40000000 entries of 12 bytes also come to 0 in 32 bits.
    test::PutU32(manyObjects, block, 0x40000000);
    QByteArray objectBeyond = plain;
    // Skips the object count and the first entry's offset to reach its length.
    test::PutU32(objectBeyond, block + 4 + 4, 0x00100000);  // first object's length
    QByteArray textBeyond = plain;
    // The text starts at 276; adding this length in 32 bits gives 260, which lies inside the file.
    test::PutU32(textBeyond, 16, 0xFFFFFFF0);

    const Case cases[] = {
        {"short.mbin", good.left(20), 12},
        {"offset.mbin", offsetBeyond, 13},
        {"backwards.mbin", backwards, 12},
        {"header.mbin", headerBeyond, 13},
        {"empty.mbin", QByteArray(), 12},
        {"count.dat", scramble_.Apply(manyMeasurements), 12},
        {"block.dat", scramble_.Apply(blockBeyond), 12},
        {"objects.dat", scramble_.Apply(manyObjects), 12},
        {"object.dat", scramble_.Apply(objectBeyond), 12},
        {"text.dat", scramble_.Apply(textBeyond), 12},
        {"tiny.dat", scramble_.Apply(plain.left(10)), 12},
    };
    ScrambleTables tables;
    tables.a = scramble_.a;
    tables.b = scramble_.b;
    for (const Case& c : cases) {
        // A new reader for each case, so no code is left over from the one before.
        MBin2 reader;
        reader.SetScrambleTables(tables);
        reader.SetFileName(Write(QString::fromLatin1(c.name), c.bytes));
        reader.OpenFile();
        // The calls go on even when opening has failed. The code checked at the end must still be
        // the one for the damage, not the 6 that selecting in an unopened reader gives.
        reader.SelectMeasurement(0);
        for (int s = 1; s <= 4; ++s)
            reader.LoadSection(static_cast<MBinSection>(s));
        EXPECT_EQ(reader.ErrorCode(), c.error) << c.name;
    }

    MBin2 reader;
    // Kept out of the table because opening and selecting succeed here; the bad offset shows only
    // when the picture is read, which gives no data and code 13.
    reader.SetFileName(Write(QStringLiteral("p.mbin"), pictureBeyond));
    reader.OpenFile();
    reader.SelectMeasurement(0);
    ASSERT_EQ(reader.ErrorCode(), 0);
    EXPECT_TRUE(reader.Picture(0).isEmpty());
    EXPECT_EQ(reader.ErrorCode(), 13);

    MBin2 unopened;
    unopened.SelectMeasurement(0);
    EXPECT_EQ(unopened.ErrorCode(), 6);
    MBin2 missing;
    missing.SetFileName(home_.File(QStringLiteral("none.mbin")));
    missing.OpenFile();
    EXPECT_EQ(missing.ErrorCode(), 11);
    // A missing file gives a different code for each form, 11 or 5, so the form is taken from the
    // name. The same reader is used again, and the new attempt replaces the earlier 11.
    missing.SetFileName(home_.File(QStringLiteral("none.dat")));
    missing.OpenFile();
    EXPECT_EQ(missing.ErrorCode(), 5);
    EXPECT_EQ(missing.SecondCode(), 1);
    EXPECT_EQ(missing.Log().back(), "ErrorCode 5/1");
}

}  // namespace
}  // namespace quarin::exchange
