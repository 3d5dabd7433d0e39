/*
 * Checks how raw instrument fields become stored value rows: scaled numbers, durations, yes/no and
 * OK texts, and plain texts. The ValueWriter cases start from an empty StoredMeasurement, let a
 * writer add rows to it and look at m.values. The remaining cases cover the measurement number,
 * the cutting of fields out of a record's bytes and the reading of integers from such fields.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "base/translator.h"
#include "records/measurement_number.h"
#include "records/record_text.h"
#include "records/value_writers.h"
#include "support/table_translator.h"

namespace quarin::records {
namespace {

// The wert is the text to be stored, with a comma as the decimal sign. An empty dez means that the
// field held no number.
struct ScaledCase {
    const char* field;
    double divisor;
    int decimals;
    const char* wert;
    std::optional<int> dez;
};

class ScaledFieldTest : public testing::TestWithParam<ScaledCase> {};

// The row is written in each case: a field without a number still gives a row with "---", and
// keeps its unit, number and print flag.
TEST_P(ScaledFieldTest, FormsValueTextAndDecimals) {
    const ScaledCase& c = GetParam();
    StoredMeasurement m;
    KeyTranslator keys;
    ValueWriter writer(m, keys);
    writer.AddScaledField(7, u"O2", true, u"V%", c.decimals, c.divisor,
                          QString::fromLatin1(c.field));
    ASSERT_EQ(m.values.size(), 1u);
    EXPECT_EQ(m.values[0].Wert, QString::fromLatin1(c.wert));
    EXPECT_EQ(m.values[0].Dez, c.dez);
    EXPECT_EQ(m.values[0].Einheit, QStringLiteral("V%"));
    EXPECT_EQ(m.values[0].Nr, 7);
    EXPECT_TRUE(m.values[0].Drucken);
}

// " -12" divided by 10 gives "-1,2". A divisor of 0 or nearly 0 is not applied, so "0215" stays
// 215,0. A minus at the end, as in "  12-", makes the field no number. 125 / 1000 is 0.125 and is
// rounded up to "0,13", while -4 / 10 rounds to "0" without a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Fields, ScaledFieldTest,
    testing::Values(ScaledCase{"  -", 10, 1, "---", std::nullopt},
                    ScaledCase{"---", 10, 1, "---", std::nullopt},
                    ScaledCase{"    ", 10, 1, "---", std::nullopt},
                    ScaledCase{"", 10, 1, "---", std::nullopt},
                    ScaledCase{" -12", 10, 1, "-1,2", 1}, ScaledCase{"0215", 10, 1, "21,5", 1},
                    ScaledCase{"0215", 0, 1, "215,0", 1}, ScaledCase{"0215", 0.0005, 1, "215,0", 1},
                    ScaledCase{" 127", 100, 2, "1,27", 2},
                    ScaledCase{"  12-", 10, 0, "---", std::nullopt},
                    ScaledCase{"  125", 1000, 2, "0,13", 2}, ScaledCase{"   -4 ", 10, 0, "0", 0},
                    ScaledCase{"12,5", 1, 1, "12,5", 1}));

// The stored text must be the same on every machine: a comma for decimals and no grouping, so
// 1234.5 gives "1234,50" under an English as well as a German default. -0.04 with one decimal
// gives "0,0", not "-0,0".
TEST(ValueWriterTest, ValueTextIgnoresTheUserLocale) {
    // The default locale belongs to the whole process, so it is kept here and put back before the
    // checks. Otherwise later tests would run under the German one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StoredMeasurement m;
    KeyTranslator keys;
    ValueWriter writer(m, keys);
    writer.AddNumber(1, u"x", true, u"", 2, 1234.5);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    writer.AddNumber(2, u"x", true, u"", 1, -0.04);
    QLocale::setDefault(saved);
    EXPECT_EQ(m.values[0].Wert, QStringLiteral("1234,50"));
    EXPECT_EQ(m.values[1].Wert, QStringLiteral("0,0"));
}

struct DurationCase {
    double seconds;
    const char* wert;
    const char* unit;
};

class DurationTest : public testing::TestWithParam<DurationCase> {};

// Below 3600 seconds the value is in minutes, from there on in hours, both as decimal fractions.
TEST_P(DurationTest, SwitchesToHoursAtOneHour) {
    StoredMeasurement m;
    KeyTranslator keys;
    ValueWriter(m, keys).AddDuration(3, u"@MESSZEIT", false, GetParam().seconds);
    ASSERT_EQ(m.values.size(), 1u);
    EXPECT_EQ(m.values[0].Wert, QString::fromLatin1(GetParam().wert));
    EXPECT_EQ(m.values[0].Einheit, QString::fromLatin1(GetParam().unit));
    EXPECT_EQ(m.values[0].Dez, 2);
    EXPECT_FALSE(m.values[0].Drucken);
}

// 3599 / 60 is 59.983 and gives "59,98" minutes. One second more switches to "1,00" hours, and
// 5400 / 3600 gives "1,50".
INSTANTIATE_TEST_SUITE_P(Seconds, DurationTest,
                         testing::Values(DurationCase{3599, "59,98", "min"},
                                         DurationCase{3600, "1,00", "h"},
                                         DurationCase{90, "1,50", "min"},
                                         DurationCase{5400, "1,50", "h"}));

struct ClockCase {
    std::int64_t seconds;
    const char* wert;
    const char* unit;
};

class ClockDurationTest : public testing::TestWithParam<ClockCase> {};

// Here the two parts around the colon depend on the unit: minutes and seconds below one hour,
// hours and minutes from there on.
TEST_P(ClockDurationTest, WritesMinutesSecondsOrHoursMinutes) {
    StoredMeasurement m;
    KeyTranslator keys;
    ValueWriter(m, keys).AddClockDuration(2, u"@MESSZEIT", true, GetParam().seconds);
    ASSERT_EQ(m.values.size(), 1u);
    EXPECT_EQ(m.values[0].Wert, QString::fromLatin1(GetParam().wert));
    EXPECT_EQ(m.values[0].Einheit, QString::fromLatin1(GetParam().unit));
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. The seconds are dropped, which leaves "01:02".
// Hours are not limited to two digits, so 360000 gives "100:00".
INSTANTIATE_TEST_SUITE_P(Seconds, ClockDurationTest,
                         testing::Values(ClockCase{125, "02:05", "min"},
                                         ClockCase{3725, "01:02", "h"},
                                         ClockCase{0, "00:00", "min"},
                                         ClockCase{3599, "59:59", "min"},
                                         ClockCase{360000, "100:00", "h"}));

// Six calls give four rows, because a blank or null field writes none. "0" is No and "1" is Yes.
// In the OK rows "0" means not OK, and " 2" counts as OK although it is neither 0 nor 1.
TEST(ValueWriterTest, YesNoAndOkRowsTranslateAndSkipBlankFields) {
    test::TableTranslator texts;
    texts.Set("FormGer", "@JA", "Ja");
    texts.Set("FormGer", "@NEIN", "Nein");
    texts.Set("FormGer", "@OK", "in Ordnung");
    texts.Set("FormGer", "@NichtOK", "nicht in Ordnung");
    texts.Set("FormGer", "@OELDERIV.", "Ölderivate");
    StoredMeasurement m;
    ValueWriter writer(m, texts);
    writer.AddYesNo(1, u"@OELDERIV.", true, QStringLiteral("0"));
    writer.AddYesNo(2, u"@OELDERIV.", true, QStringLiteral("1"));
    writer.AddYesNo(3, u"@OELDERIV.", true, QStringLiteral(" "));
    writer.AddOkNotOk(4, u"Sicht", true, QStringLiteral(" 2"));
    writer.AddOkNotOk(5, u"Sicht", true, QStringLiteral("0"));
    writer.AddOkNotOk(6, u"Sicht", true, QString());
    ASSERT_EQ(m.values.size(), 4u);
    EXPECT_EQ(m.values[0].Wert, QStringLiteral("Nein"));
    EXPECT_EQ(m.values[0].Bezeichnung, QStringLiteral("Ölderivate"));
    EXPECT_EQ(m.values[0].Dez, std::nullopt);
    // These rows have neither decimals nor unit, and both stay unset instead of becoming 0 and an
    // empty text.
    EXPECT_EQ(m.values[0].Einheit, std::nullopt);
    EXPECT_EQ(m.values[1].Wert, QStringLiteral("Ja"));
    EXPECT_EQ(m.values[2].Wert, QStringLiteral("in Ordnung"));
    // "Sicht" is not in the translator's table and is stored as it stands.
    EXPECT_EQ(m.values[2].Bezeichnung, QStringLiteral("Sicht"));
    EXPECT_EQ(m.values[3].Wert, QStringLiteral("nicht in Ordnung"));
}

// In contrast to the yes/no rows, an empty text still writes its row, and Dez is 0 instead of
// being unset.
TEST(ValueWriterTest, TextRowsHaveNoDecimals) {
    StoredMeasurement m;
    KeyTranslator keys;
    ValueWriter(m, keys).AddText(40, u"@RINGSPALT", true, u"", QString());
    ASSERT_EQ(m.values.size(), 1u);
    EXPECT_EQ(m.values[0].Dez, 0);
    EXPECT_EQ(m.values[0].Wert, QString());
    EXPECT_EQ(m.values[0].Einheit, QString());
}

// The time is the same for all cases, so only type, kind and serial number vary.
struct NumberCase {
    const char* typeCode;
    int kind;
    const char* serial;
    const char* expected;
};

class MeasurementNumberTest : public testing::TestWithParam<NumberCase> {};

// Of the type code only the first letter is used. The kind has at least two digits, and the time
// follows as 1203040506.
TEST_P(MeasurementNumberTest, JoinsTypeKindTimeAndSerial) {
    const NumberCase& c = GetParam();
    const QDateTime time(QDate(2012, 3, 4), QTime(5, 6));
    EXPECT_EQ(BuildMeasurementNumber(QString::fromLatin1(c.typeCode), c.kind,
                                     QString::fromLatin1(c.serial), time),
              QString::fromLatin1(c.expected));
}

// From the serial number characters 3 to 4 and 6 to 9 are taken: "ABCD-1234" gives CD and 1234,
// "12345678901" gives 34 and 6789. A short one gives what is there, so "ABC" adds only C and "AB"
// nothing. An empty type code leaves out the letter.
INSTANTIATE_TEST_SUITE_P(
    Numbers, MeasurementNumberTest,
    testing::Values(NumberCase{"HW8", 402, "ABCD-1234", "H4021203040506CD1234"},
                    NumberCase{"RQ110", 2, "ABCD-1234", "R021203040506CD1234"},
                    NumberCase{"TD6", 100, "12345678901", "T1001203040506346789"},
                    NumberCase{"HW3", 302, "AB", "H3021203040506"},
                    NumberCase{"HW3", 302, "ABC", "H3021203040506C"},
                    NumberCase{"HW3", 302, "ABCDEF", "H3021203040506CDF"},
                    NumberCase{"", 5, "ABCD-1234", "051203040506CD1234"}));

// Positions count from 1, so the nine bytes end with the minus at position 9. The literal is split
// after \xC4 because the letters d and e are hex digits and would be read as part of the escape.
TEST(RecordTextTest, SlicesBytesBeforeDecodingAndNeverFailsPastTheEnd) {
    // "Ä" is one byte in the instrument's code page; a UTF-8 reading would
    // shift every later column.
    const RecordText text(
        QByteArray("ab\xC4"
                   "de 12-"));
    EXPECT_EQ(text.Field(3, 2), QStringLiteral("Äd"));
    // A field that runs past the end is cut to what is there. One that starts behind the end, or
    // at position 0, is empty.
    EXPECT_EQ(text.Field(7, 10), QStringLiteral("12-"));
    EXPECT_EQ(text.Field(20, 3), QString());
    EXPECT_EQ(text.Field(0, 3), QString());
    // "12-" ends in a minus and so is no value, just as the blank at position 6 is none. The two
    // digits alone are one.
    EXPECT_FALSE(text.HasValue(7, 3));
    EXPECT_FALSE(text.HasValue(6, 1));
    EXPECT_TRUE(text.HasValue(7, 2));
    EXPECT_EQ(text.Integer(6, 3), 12);
    EXPECT_EQ(text.Integer(30, 3), 0);
    EXPECT_TRUE(text.Reaches(9));
    EXPECT_FALSE(text.Reaches(10));
}

// A dollar sign does not switch to hexadecimal: "$12" is 12 and not 18. Reading stops at the first
// character that is no digit, so " -7x" gives -7, and a field without digits gives 0.
TEST(RecordTextTest, IntegerFieldsAreDecimalEvenWithADollarSign) {
    EXPECT_EQ(IntegerFieldValue(QStringLiteral("$12")), 12);
    EXPECT_EQ(IntegerFieldValue(QStringLiteral(" -7x")), -7);
    EXPECT_EQ(IntegerFieldValue(QStringLiteral("ab")), 0);
}

}  // namespace
}  // namespace quarin::records
