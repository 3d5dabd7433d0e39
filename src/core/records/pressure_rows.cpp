/*
 * Shared building blocks for pressure records: reading single digits and units from the text,
 * laying out curve blocks and writing sensor rows. The curve functions produce a CurveBlock, and
 * StoreCurve puts its text into the measurement's tStrings. FetchPressureCurve joins these steps,
 * taking the first sample from the record body and the others from the instrument's blocks.
 */
#include "records/pressure_rows.h"

#include "base/fixed_point.h"
#include "base/text_helpers.h"

namespace quarin::records {
namespace {

// The sensor types of the TC and HW35 by their code.
QString SensorType(std::int64_t code) {
    // An unknown code gives an empty text, which WriteSensorRows takes as the sign to leave out
    // the type row.
    switch (code) {
        case 1:
            return QStringLiteral("10 bar");
        case 2:
            return QStringLiteral("12,5 bar");
        case 3:
            return QStringLiteral("-1 bar");
        default:
            return QString();
    }
}

}  // namespace

int RecordVersion(const DecodeInput& input) {
    return static_cast<int>(input.body.Integer(3, 1));
}

int Digit(const RecordText& text, int position) {
    return static_cast<int>(text.Integer(position, 1));
}

PressureUnitEntry UnitAt(const RecordText& text, int position, int defaultDigit) {
    return PressureUnitEntryOf(Digit(text, position), defaultDigit);
}

PressureUnitEntry UnitFromVersion(const DecodeInput& input, int position, int fromVersion,
                                  int defaultDigit) {
    // Below fromVersion the position is not read at all. With fromVersion 3, a version 2 record
    // gets the unit of defaultDigit whatever stands at that position.
    if (RecordVersion(input) >= fromVersion)
        return UnitAt(input.body, position, defaultDigit);
    return PressureUnitEntryOf(defaultDigit, defaultDigit);
}

// Exponent 3 gives 1000; zero and negative exponents skip the loop and give 1, not a fraction.
double PowerOfTen(int exponent) {
    double value = 1.0;
    for (int i = 0; i < exponent; ++i)
        value *= 10.0;
    return value;
}

// Takes the text as it is now and replaces any earlier curve, so call it after the last sample is
// added.
void StoreCurve(DecodeContext& context, const CurveBlock& curve) {
    context.writer.Measurement().row.tStrings = curve.Text();
}

CurveBlock PressureCurve(const QString& intervalText, int decimals, const QString& unit) {
    return CurveBlock(QStringLiteral("Intervall"), intervalText, decimals, unit,
                      {CurveColumn{QStringLiteral("P"), unit, decimals}});
}

// `decimals` and `unit` apply to P alone; T stays at one decimal and Pa at none.
CurveBlock CompensatedPressureCurve(const QString& intervalText, int decimals,
                                    const QString& unit) {
    return CurveBlock(QStringLiteral("Intervall"), intervalText, decimals, unit,
                      {CurveColumn{QStringLiteral("P"), unit, decimals},
                       CurveColumn{QStringLiteral("T"), QStringLiteral("°C"), 1},
                       CurveColumn{QStringLiteral("Pa"), QStringLiteral("hPa"), 0}});
}

// The Values line counts eventLines, so the list must hold one entry per event. With an empty list
// it says 0 and the block ends with the column heading, without a final line break.
QString PressureMonitorBlock(double durationSeconds, int decimals, const QString& unit,
                             const QStringList& eventLines) {
    QStringList text;
    text << CurveBlock::HeaderLine(QStringLiteral("Values"), QString::number(eventLines.size()))
         << CurveBlock::HeaderLine(QStringLiteral("Duration"), FormatFixed(durationSeconds, 0))
         << CurveBlock::HeaderLine(QStringLiteral("Decimal"), QString::number(decimals))
         << CurveBlock::HeaderLine(QStringLiteral("Units"), unit) << QStringLiteral("P") << unit
         << QStringLiteral("Nr.    Min. P/") + unit + QStringLiteral(" Dauer/s");
    text << eventLines;
    return text.join(QStringLiteral("\r\n"));
}

// Row 10 is written even when the ID is blank; row 11 only for a code SensorType knows.
void WriteSensorRows(const RecordText& body, int idPosition, int typePosition, ValueWriter& w) {
    w.AddText(10, u"Sensor ID", true, u"", TrimBlanks(body.Field(idPosition, 5)));
    const QString type = SensorType(body.Integer(typePosition, 3));
    if (!type.isEmpty())
        w.AddText(11, u"@BKETYP", true, u"", type);
}

DecodeResult FetchPressureCurve(const DecodeInput& input, DecodeContext& context,
                                const PressureCurveShape& shape) {
    // A negative first block means there is no curve to fetch: the record counts as complete and
    // tStrings stays as it was.
    if (input.firstBlock < 0)
        return DecodeResult::Complete;
    CurveBlock curve = PressureCurve(FormatFixed(shape.interval, 2), shape.decimals, shape.unit);
    // The body holds the first sample itself; with no samples announced that field is not read.
    if (shape.samples >= 1)
        curve.AddSample({input.body.Decimal(shape.firstSamplePosition, 5) / shape.divisor});
    CurvePlan plan;
    plan.firstBlock = input.firstBlock - 1;
    plan.blockCount = input.blockCount;
    plan.announcedSamples = shape.samples;
    // 24 samples of 5 characters make 120 characters of sample text per block.
    plan.samplesPerBlock = 24;
    plan.sampleWidth = 5;
    plan.padding = BlockNumberPadding::Zeros;
    // Copied so the lambda holds just the number. A sample read as 1250 with divisor 100 becomes
    // 12.5.
    const double divisor = shape.divisor;
    const bool fetched = FetchCurveSamples(
        context.blocks, plan,
        [divisor](const RecordText& s) { return std::vector<double>{s.Decimal(1, 5) / divisor}; },
        curve);
    // Returns before StoreCurve, so a partly fetched curve does not reach the measurement.
    if (!fetched)
        return DecodeResult::LinkFailed;
    StoreCurve(context, curve);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
