/*
 * Checks the tables that turn the unit digits of a measurement record, and the unit names and
 * booleans of the XML form, into what is stored. The lookups differ in how they treat a digit
 * outside their table: one clamps it, one falls back to a default given by the caller, and the
 * mass concentration units give an empty text.
 */
#include <gtest/gtest.h>

#include "records/unit_tables.h"

namespace quarin::records {
namespace {

// Digits outside 0 to 4 go to the nearest end, so -1 gives mbar and 9 gives Pa.
TEST(UnitTablesTest, PressureUnitsByDigitClampedToTheTable) {
    const std::pair<int, const char*> cases[] = {{-1, "mbar"}, {0, "mbar"}, {1, "bar"}, {2, "hPa"},
                                                 {3, "MPa"},   {4, "Pa"},   {9, "Pa"}};
    for (const auto& [digit, unit] : cases) {
        EXPECT_EQ(PressureUnit(digit), QString::fromLatin1(unit)) << digit;
    }
}

// Integer and real fields are scaled differently, so each unit has two factors: bar has 1000 and
// 1.0, mbar has 1 and 0.001. The default of 0 plays no part here, since each digit is in the
// table.
TEST(UnitTablesTest, PressureUnitEntriesCarryBothFactors) {
    struct Case {
        int digit;
        const char* unit;
        double integerFactor;
        double realFactor;
    };
    const Case cases[] = {{0, "mbar", 1, 0.001},
                          {1, "bar", 1000, 1.0},
                          {2, "hPa", 1, 0.001},
                          {3, "MPa", 10000, 10.0},
                          {4, "Pa", 1, 1.0}};
    for (const Case& c : cases) {
        const PressureUnitEntry entry = PressureUnitEntryOf(c.digit, 0);
        EXPECT_EQ(entry.unit, QString::fromLatin1(c.unit)) << c.digit;
        EXPECT_DOUBLE_EQ(entry.integerFactor, c.integerFactor) << c.digit;
        EXPECT_DOUBLE_EQ(entry.realFactor, c.realFactor) << c.digit;
    }
}

// Unlike PressureUnit this lookup does not clamp. Digit 9 gives bar when the default is 1, and Pa
// only when the default is 4. The factors come from the default's row too.
TEST(UnitTablesTest, DigitsOutsideThePressureTableGiveTheKindsDefault) {
    for (const int digit : {5, 6, 7, 8, 9, -1, 10, 1000}) {
        EXPECT_EQ(PressureUnitEntryOf(digit, 1).unit, QStringLiteral("bar")) << digit;
        EXPECT_EQ(PressureUnitEntryOf(digit, 4).unit, QStringLiteral("Pa")) << digit;
        EXPECT_DOUBLE_EQ(PressureUnitEntryOf(digit, 1).integerFactor, 1000) << digit;
    }
    // A default that is itself outside the table still never reads past it.
    EXPECT_EQ(PressureUnitEntryOf(7, 9).unit, QStringLiteral("mbar"));
}

// QString compares null and empty as equal, so the cases with "" accept either for a digit without
// a unit.
TEST(UnitTablesTest, MassConcentrationUnitsAndNoneForOtherDigits) {
    const std::pair<int, const char*> cases[] = {
        {0, "mg/Nm3"}, {1, "mg/MJ"}, {2, "mg/kWh"}, {3, ""}, {-1, ""}};
    for (const auto& [digit, unit] : cases) {
        EXPECT_EQ(MassConcentrationUnit(digit), QString::fromLatin1(unit)) << digit;
    }
}

// The same three units moved up by one. Digit 0 gives the first unit as well, so 0 and 1 agree,
// and 3 is still valid here.
TEST(UnitTablesTest, Rq110MassConcentrationUnitsCountFromOne) {
    const std::pair<int, const char*> cases[] = {{0, "mg/Nm3"}, {1, "mg/Nm3"}, {2, "mg/MJ"},
                                                 {3, "mg/kWh"}, {4, ""},       {-1, ""}};
    for (const auto& [digit, unit] : cases) {
        EXPECT_EQ(MassConcentrationUnitRq110(digit), QString::fromLatin1(unit)) << digit;
    }
}

// Unit names must match in upper case, and an unknown name gives an empty text. Booleans are read
// in either case, but only as words: "1" is no value, which is different from false.
TEST(UnitTablesTest, XmlUnitNamesAndBooleans) {
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_DEG_C")), QStringLiteral("°C"));
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_VOL_PERCENT")), QStringLiteral("V%"));
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_L_PER_HOUR")), QStringLiteral("l/h"));
    EXPECT_EQ(XmlUnitText(QStringLiteral("unit_ppm")), QString());
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_KW")), QString());
    EXPECT_EQ(XmlBoolean(QStringLiteral("true")), std::optional<bool>(true));
    EXPECT_EQ(XmlBoolean(QStringLiteral("FALSE")), std::optional<bool>(false));
    EXPECT_EQ(XmlBoolean(QStringLiteral("1")), std::nullopt);
}

}  // namespace
}  // namespace quarin::records
