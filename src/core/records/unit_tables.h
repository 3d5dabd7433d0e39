#pragma once

#include <QString>
#include <optional>

namespace quarin::records {

// Pressure units by the record's unit digit 0..4; digits outside give the
// nearest end of the table, as the instruments clamp them.
QString PressureUnit(int digit);

// One entry of the pressure unit table: the unit and the two factors the
// pressure kinds build their divisors from.
struct PressureUnitEntry {
    QString unit;
    double integerFactor;  // I: 1, 1000, 1, 10000, 1
    double realFactor;     // F: 0.001, 1, 0.001, 10, 1
};

// Unit digits of the pressure unit table.
inline constexpr int kMbarDigit = 0;
inline constexpr int kBarDigit = 1;
inline constexpr int kMpaDigit = 3;
inline constexpr int kPaDigit = 4;

// The bounded lookup every pressure kind uses: a digit outside 0..4 (the
// instruments have written 5-9 into unit fields) gives the entry of the
// kind's default digit, never a read past the table.
PressureUnitEntry PressureUnitEntryOf(int digit, int defaultDigit);

// The mass-concentration unit of the HW8 flue-gas kinds by its digit; any
// other digit leaves the unit empty.
QString MassConcentrationUnit(int digit);
// The same for the RQ110 flue-gas measurement: 0 and 1 "mg/Nm3", 2 "mg/MJ",
// 3 "mg/kWh", any other digit an empty unit.
QString MassConcentrationUnitRq110(int digit);

// The unit text of a unit name of the XML measurement files ("UNIT_PPM" is
// "ppm"); any other name gives an empty unit.
QString XmlUnitText(const QString& unitName);

// A boolean value of the XML measurement files: "TRUE" is yes, "FALSE" is no
// (letter case and surrounding blanks ignored, the reader keeps the blanks
// after the text), anything else no answer at all, which the import stores
// as "-".
std::optional<bool> XmlBoolean(const QString& value);

int Clamp(int value, int low, int high);

}  // namespace quarin::records
