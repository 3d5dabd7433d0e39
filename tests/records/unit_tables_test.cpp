#include <gtest/gtest.h>

#include "records/unit_tables.h"

namespace quarin::records {
namespace {

TEST(UnitTablesTest, PressureUnitsByDigitClampedToTheTable) {
    const std::pair<int, const char*> cases[] = {{-1, "mbar"}, {0, "mbar"}, {1, "bar"}, {2, "hPa"},
                                                 {3, "MPa"},   {4, "Pa"},   {9, "Pa"}};
    for (const auto& [digit, unit] : cases) {
        EXPECT_EQ(PressureUnit(digit), QString::fromLatin1(unit)) << digit;
    }
}

TEST(UnitTablesTest, MassConcentrationUnitsAndNoneForOtherDigits) {
    const std::pair<int, const char*> cases[] = {
        {0, "mg/Nm3"}, {1, "mg/MJ"}, {2, "mg/kWh"}, {3, ""}, {-1, ""}};
    for (const auto& [digit, unit] : cases) {
        EXPECT_EQ(MassConcentrationUnit(digit), QString::fromLatin1(unit)) << digit;
    }
}

TEST(UnitTablesTest, Rq110MassConcentrationUnitsCountFromOne) {
    const std::pair<int, const char*> cases[] = {{0, "mg/Nm3"}, {1, "mg/Nm3"}, {2, "mg/MJ"},
                                                 {3, "mg/kWh"}, {4, ""},       {-1, ""}};
    for (const auto& [digit, unit] : cases) {
        EXPECT_EQ(MassConcentrationUnitRq110(digit), QString::fromLatin1(unit)) << digit;
    }
}

TEST(UnitTablesTest, XmlUnitNamesAndBooleans) {
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_DEG_C")), QStringLiteral("°C"));
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_VOL_PERCENT")), QStringLiteral("V%"));
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_L_PER_HOUR")), QStringLiteral("l/h"));
    EXPECT_EQ(XmlUnitText(QStringLiteral("unit_ppm")), QString());
    EXPECT_EQ(XmlUnitText(QStringLiteral("UNIT_KW")), QString());
    EXPECT_EQ(XmlBooleanText(QStringLiteral("true")), QStringLiteral("JA"));
    EXPECT_EQ(XmlBooleanText(QStringLiteral("FALSE")), QStringLiteral("NEIN"));
    EXPECT_EQ(XmlBooleanText(QStringLiteral("1")), QStringLiteral("-"));
}

}  // namespace
}  // namespace quarin::records
