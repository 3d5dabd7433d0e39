#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// The leak measurements: kind 17 of the RQ110 and the kinds x17 of the TB2,
// HW3, HW8, TC and HW35: pipe volume, pressure drop and leak rate, in units
// that changed with the record format (version 1 is the RQ110's). The HW3
// and HW35 of version 2 write the operating pressure in hectopascal counts
// and add a second leak rate and the test gas.
namespace quarin::records {
namespace {

struct LeakUnits {
    QString pressure;
    int pressureDecimals = 1;
    double pressureDivisor = 10;
    QString leakRate;
};

std::optional<LeakUnits> UnitsOf(int version, const RecordText& body) {
    switch (version) {
        case 1:
            return LeakUnits{QStringLiteral("mbar"), 1, 10, QStringLiteral("l/h")};
        case 2:
        case 5:
            return LeakUnits{QStringLiteral("Pa"), 0, 1, QStringLiteral("dm3/h")};
        case 3:
            return LeakUnits{UnitAt(body, 43, kMbarDigit).unit, 1, 10, QStringLiteral("l/h")};
        default:
            return std::nullopt;
    }
}

// Rows 1-7, shared by all leak measurements.
void WriteLeakRows(const RecordText& body, const LeakUnits& units, double operatingDivisor,
                   ValueWriter& w) {
    const QString& p = units.pressure;
    w.AddScaledField(1, u"@ROHRVOLUMEN", true, u"l", 1, 10, body.Field(14, 4));
    w.AddScaledField(2, u"@MESSZEIT", true, u"s", 0, 1, body.Field(18, 4));
    w.AddScaledField(3, u"@STARTDRUCK", true, p, units.pressureDecimals, units.pressureDivisor,
                     body.Field(22, 4));
    w.AddScaledField(4, u"@ENDDRUCK", true, p, units.pressureDecimals, units.pressureDivisor,
                     body.Field(26, 4));
    w.AddScaledField(5, u"@DRUCKABFALL", true, p, units.pressureDecimals, units.pressureDivisor,
                     body.Field(30, 4));
    w.AddScaledField(6, u"@BETRIEBSDRUCK", true, p, 0, operatingDivisor, body.Field(34, 4));
    w.AddScaledField(7, u"@LECKRATE", true, units.leakRate, 1, 10, body.Field(38, 4));
}

}  // namespace

DecodeResult DecodeRq110LeakMeasurement(const DecodeInput& input, DecodeContext& context) {
    if (RecordVersion(input) != 1)
        return DecodeResult::Complete;
    WriteLeakRows(input.body, *UnitsOf(1, input.body), 1, context.writer);
    return DecodeResult::Complete;
}

DecodeResult DecodeLeakMeasurement(int kind, const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const int version = RecordVersion(input);
    const std::optional<LeakUnits> units = UnitsOf(version, body);
    if (!units)
        return DecodeResult::Complete;
    const bool extended = (kind == 317 || kind == 617) && version == 2;
    ValueWriter& w = context.writer;
    WriteLeakRows(body, *units, extended ? 0.01 : 1, w);
    switch (body.Integer(42, 1)) {
        case 0:
            w.AddText(8, u"@ERGEBNIS", true, u"", QStringLiteral("-"));
            break;
        case 1:
            w.AddText(8, u"@ERGEBNIS", true, u"", w.Translate(u"@OK"));
            break;
        case 2:
            w.AddText(8, u"@ERGEBNIS", true, u"", w.Translate(u"@NICHTOK"));
            break;
        default:
            break;
    }
    if (!extended)
        return DecodeResult::Complete;
    w.AddScaledField(9, u"@LECKRATE2", true, u"dm3/h", 1, 10, body.Field(43, 4));
    w.AddScaledField(10, u"@LECKRATE3", true, u"Pa", 0, 1, body.Field(47, 4));
    switch (body.Integer(51, 2)) {
        case 0:
            w.AddText(11, u"@PRUEFGAS", true, u"", QStringLiteral("Metano"));
            break;
        case 1:
            w.AddText(11, u"@PRUEFGAS", true, u"", QStringLiteral("Propano"));
            break;
        case 2:
            w.AddText(11, u"@PRUEFGAS", true, u"", QStringLiteral("-"));
            break;
        default:
            break;
    }
    return DecodeResult::Complete;
}

}  // namespace quarin::records
