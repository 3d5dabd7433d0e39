#pragma once

#include <QString>

namespace quarin::records {

// Pressure units by the record's unit digit 0..4; digits outside give the
// nearest end of the table, as the instruments clamp them.
QString PressureUnit(int digit);

// The mass-concentration unit of the HW8 flue-gas kinds by its digit; any
// other digit leaves the unit empty.
QString MassConcentrationUnit(int digit);
// The same for the RQ110 flue-gas measurement: 0 and 1 "mg/Nm3", 2 "mg/MJ",
// 3 "mg/kWh", any other digit an empty unit.
QString MassConcentrationUnitRq110(int digit);

// The unit text of a unit name of the XML measurement files ("UNIT_PPM" is
// "ppm"); any other name gives an empty unit.
QString XmlUnitText(const QString& unitName);

// A boolean value of the XML measurement files: "TRUE" is "JA", "FALSE" is
// "NEIN" (letter case ignored), anything else "-".
QString XmlBooleanText(const QString& value);

int Clamp(int value, int low, int high);

}  // namespace quarin::records
