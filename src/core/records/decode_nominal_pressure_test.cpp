/*
 * Reads a pressure test in two stages: the header fields become rows 1 to 9, then
 * FetchPressureCurve gets the samples. A PressureCurveShape filled from the header links the two,
 * so the rows and the curve share unit, decimals and divisor. Only the nominal pressure may depart
 * from them, and only on a TC record that carries sensor data.
 */
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// The pressure tests with nominal pressure and curve: kinds 202-213, 215 and
// 412 (TB2, HW8) and 502-513, 515 (TC). The test's name comes from the
// two-digit kind number; the TC gives durations as a clock, knows up to
// three decimals and may give the nominal pressure its own.
namespace quarin::records {
namespace {

// Upper limit for the announced sample count; a larger number in the record is cut to this.
constexpr int kMaxSamples = 97;

// By the two-digit kind number minus 2; number 14 has no name of its own.
constexpr QStringView kTestNames[] = {
    u"@DICHTHEITSPR.ERDGAS",
    u"@BELASTUNGSPR.ERDGAS",
    u"@BELASTUNGSPR.ERDGASKOMBI",
    u"@DICHTHEITSPR.FLUESSIGG",
    u"@FESTIGKEITSPR.FLGAS",
    u"@DICHTHEITSPR.WASSER",
    u"@BELASTUNGSPR.WASSER",
    u"@DICHTHEITSPR.WASSERPRESSV",
    u"@DICHTHEITSPR.WASSERMETALL",
    u"@DICHTHEITSPR.WASSERKUNSTST",
    u"@DICHTHEITUNIVERSAL",
    u"@DICHTHEITSPR.WASSER",
    u"",
    u"@FESTIGKEITSPR.WASSER",
};

}  // namespace

DecodeResult DecodeNominalPressureTest(int kind, const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    ValueWriter& w = context.writer;
    // Kind 202 gives index 0, 412 gives 10 and 515 gives 13, the last entry. The clamp keeps an
    // unexpected kind inside the table.
    const int number = Clamp(kind % 100 - 2, 0, 13);
    w.Measurement().row.Bezeichnung = w.Translate(kTestNames[number]);
    const int version = RecordVersion(input);
    // The stored version is fixed at 1; the record's own version only decides how the unit digit
    // is read below.
    w.Measurement().row.Version = 1;
    const bool tc = kind / 100 == 5;

    const int u = Clamp(Digit(body, 16), 0, 4);
    PressureCurveShape shape;
    if (version >= 2)
        shape.unit = PressureUnitEntryOf(u, kMbarDigit).unit;
    else
        shape.unit = u == 0 ? QStringLiteral("mbar") : QStringLiteral("bar");
    shape.samples = Clamp(static_cast<int>(body.Integer(58, 2)), 0, kMaxSamples);
    shape.decimals = Clamp(Digit(body, 47), 0, tc ? 4 : 2);
    // One digit sets both the decimals and the divisor: 2 turns 01250 into 12.50.
    shape.divisor = shape.decimals <= 3 ? PowerOfTen(shape.decimals) : 1.0;
    // The field counts hundredths of a second, so 000250 is 2.5 s. It ends at position 65, right
    // before the first sample.
    shape.interval = body.Decimal(60, 6) / 100.0;
    shape.firstSamplePosition = 66;
    int nominalDecimals = shape.decimals;
    double nominalDivisor = shape.divisor;
    const bool sensor = tc && body.Char(46) == u"1";
    const int g = Digit(body, 91);
    // A digit outside 1 to 3 leaves the nominal pressure with the decimals and divisor of the
    // curve.
    if (sensor && g >= 1 && g <= 3) {
        nominalDecimals = g;
        nominalDivisor = PowerOfTen(g);
    }

    w.AddNumber(1, u"@NENNDRUCK", true, shape.unit, nominalDecimals,
                body.Decimal(17, 5) / nominalDivisor);
    constexpr QStringView kDurations[] = {u"@SOLLSTABZEIT", u"@SOLLMESSZEIT", u"@ISTSTABZEIT",
                                          u"@ISTMESSZEIT"};
    // The index sets row, label and position together, so the order of kDurations must match the
    // record: fields at 22, 28, 34 and 40 become rows 2 to 5.
    for (int i = 0; i < 4; ++i) {
        const int position = 22 + 6 * i;
        if (tc)
            w.AddClockDuration(2 + i, kDurations[i], true, body.Integer(position, 6));
        else
            w.AddDuration(2 + i, kDurations[i], true, body.Decimal(position, 6));
    }
    const double start = body.Decimal(48, 5) / shape.divisor;
    const double end = body.Decimal(53, 5) / shape.divisor;
    w.AddNumber(6, u"@STARTDRUCK", true, shape.unit, shape.decimals, start);
    w.AddNumber(7, u"@ENDDRUCK", true, shape.unit, shape.decimals, end);
    // The difference is calculated, not read; a pressure drop comes out positive.
    w.AddNumber(8, u"@DIFFERENZ", true, shape.unit, shape.decimals, start - end);
    w.AddNumber(9, u"@INTERVALL", true, u"s", 2, shape.interval);
    if (sensor)
        WriteSensorRows(body, 71, 88, w);
    // Rows 1 to 9 are already written at this point, even if fetching the curve then fails.
    return FetchPressureCurve(input, context, shape);
}

}  // namespace quarin::records
