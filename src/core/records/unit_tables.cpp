#include "records/unit_tables.h"

#include <array>

namespace quarin::records {
namespace {

constexpr std::array<char16_t const*, 5> kPressureUnits = {u"mbar", u"bar", u"hPa", u"MPa", u"Pa"};
constexpr std::array<char16_t const*, 3> kMassUnits = {u"mg/Nm3", u"mg/MJ", u"mg/kWh"};

}  // namespace

int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

QString PressureUnit(int digit) {
    return QString::fromUtf16(kPressureUnits[static_cast<size_t>(Clamp(digit, 0, 4))]);
}

QString MassConcentrationUnit(int digit) {
    if (digit < 0 || digit > 2)
        return QString();
    return QString::fromUtf16(kMassUnits[static_cast<size_t>(digit)]);
}

}  // namespace quarin::records
