/*
 * Writes the measuring time, the start and end pressure, their difference and the sample interval
 * as rows 1 to 5, then leaves the samples to FetchPressureCurve. The PressureCurveShape built from
 * the header gives rows and curve the same unit and scaling. The kind decides the duration format,
 * the third decimal and whether sensor rows are possible.
 */
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// Kinds 201, 301, 401 (TB2, HW3, HW8) and 501, 601 (TC, HW35): the pressure
// measurement with its curve. The TC and HW35 give durations as a clock and
// know a third decimal and the sensor's identity.
namespace quarin::records {
namespace {

constexpr int kMaxSamples = 97;

bool IsTcFamily(int kind) {
    return kind == 501 || kind == 601;
}

}  // namespace

DecodeResult DecodePressureCurve(int kind, const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const int version = RecordVersion(input);
    const bool tc = IsTcFamily(kind);
    context.writer.Measurement().row.Version = version;
    // The digit gives the decimals shown and, for 1 and 2 (and 3 in the TC family), the divisor:
    // with 2, the field 01234 becomes 12.34.
    const int k = Clamp(Digit(body, 20), 0, 4);
    double divisor = 1;
    if (k == 1 || k == 2 || (k == 3 && tc))
        divisor = PowerOfTen(k);

    PressureCurveShape shape;
    shape.decimals = k;
    shape.divisor = divisor;
    shape.samples = Clamp(static_cast<int>(body.Integer(37, 2)), 0, kMaxSamples);
    shape.interval = body.Decimal(39, 6) / 100.0;
    shape.firstSamplePosition = 45;
    // Version 1 has a two-way choice at position 50, where anything but "1" means mbar; later
    // versions look the digit up as a unit.
    if (version == 1)
        shape.unit = body.Char(50) == u"1" ? QStringLiteral("bar") : QStringLiteral("mbar");
    else
        shape.unit = UnitAt(body, 50, kMbarDigit).unit;

    ValueWriter& w = context.writer;
    if (tc)
        w.AddClockDuration(1, u"@ISTMESSZEIT", true, body.Integer(31, 6));
    else
        w.AddDuration(1, u"@ISTMESSZEIT", true, body.Decimal(31, 6));
    const double start = body.Decimal(21, 5) / divisor;
    const double end = body.Decimal(26, 5) / divisor;
    w.AddNumber(2, u"@STARTDRUCK", true, shape.unit, k, start);
    w.AddNumber(3, u"@ENDDRUCK", true, shape.unit, k, end);
    w.AddNumber(4, u"@DIFFERENZ", true, shape.unit, k, start - end);
    w.AddNumber(5, u"@INTERVALL", true, u"s", 2, shape.interval);
    if (tc && body.Char(19) == u"1")
        WriteSensorRows(body, 53, 68, w);
    return FetchPressureCurve(input, context, shape);
}

}  // namespace quarin::records
