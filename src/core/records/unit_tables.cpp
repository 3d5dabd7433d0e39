/*
 * Turns the unit digits, unit names and yes/no words of measurement data into texts and factors by
 * way of constant tables. Each lookup has its own answer to bad input: the nearest entry, a
 * default entry, an empty text or no value. A pressure or mass digit is used as the array index,
 * so the order of those tables must not change.
 */
#include "records/unit_tables.h"

#include <array>

#include "base/text_helpers.h"

namespace quarin::records {
namespace {

struct PressureUnitRow {
    const char16_t* unit;
    double integerFactor;
    double realFactor;
};

constexpr std::array<PressureUnitRow, 5> kPressureUnits = {{
    {u"mbar", 1, 0.001},
    {u"bar", 1000, 1.0},
    {u"hPa", 1, 0.001},
    {u"MPa", 10000, 10.0},
    {u"Pa", 1, 1.0},
}};

bool IsPressureDigit(int digit) {
    return digit >= 0 && digit < static_cast<int>(kPressureUnits.size());
}
constexpr std::array<char16_t const*, 3> kMassUnits = {u"mg/Nm3", u"mg/MJ", u"mg/kWh"};

struct XmlUnit {
    const char16_t* name;
    const char16_t* unit;
};

constexpr std::array<XmlUnit, 9> kXmlUnits = {{
    {u"UNIT_DEG_C", u"°C"},
    {u"UNIT_PPM", u"ppm"},
    {u"UNIT_VOL_PERCENT", u"V%"},
    {u"UNIT_HPA", u"hPa"},
    {u"UNIT_PA", u"Pa"},
    {u"UNIT_MBAR", u"mbar"},
    {u"UNIT_PERCENT", u"%"},
    {u"UNIT_MG_KWH", u"mg/kWh"},
    {u"UNIT_L_PER_HOUR", u"l/h"},
}};

}  // namespace

QString XmlUnitText(const QString& unitName) {
    for (const XmlUnit& unit : kXmlUnits) {
        if (unitName == QStringView(unit.name))
            return QString::fromUtf16(unit.unit);
    }
    return QString();
}

std::optional<bool> XmlBoolean(const QString& value) {
    const QString answer = TrimBlanks(value).toUpper();
    if (answer == u"TRUE")
        return true;
    if (answer == u"FALSE")
        return false;
    return std::nullopt;
}

int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

QString PressureUnit(int digit) {
    // The 4 is the last index of the table and has to follow its size. Digit 7 gives "Pa" here,
    // while PressureUnitEntryOf(7, kBarDigit) gives "bar".
    return QString::fromUtf16(kPressureUnits[static_cast<size_t>(Clamp(digit, 0, 4))].unit);
}

PressureUnitEntry PressureUnitEntryOf(int digit, int defaultDigit) {
    // A default that is itself out of range falls back to mbar, so the index below is valid for
    // every pair of arguments.
    if (!IsPressureDigit(digit))
        digit = IsPressureDigit(defaultDigit) ? defaultDigit : kMbarDigit;
    const PressureUnitRow& row = kPressureUnits[static_cast<size_t>(digit)];
    return {QString::fromUtf16(row.unit), row.integerFactor, row.realFactor};
}

QString MassConcentrationUnit(int digit) {
    if (digit < 0 || digit > 2)
        return QString();
    return QString::fromUtf16(kMassUnits[static_cast<size_t>(digit)]);
}

QString MassConcentrationUnitRq110(int digit) {
    // The RQ110 counts from 1; its digit 0 is the same as 1.
    if (digit == 0 || digit == 1)
        return QStringLiteral("mg/Nm3");
    // Digit 3 becomes index 2, "mg/kWh"; digit 4 becomes 3, which gives the empty text.
    return MassConcentrationUnit(digit - 1);
}

}  // namespace quarin::records
