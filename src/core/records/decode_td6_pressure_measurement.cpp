#include <algorithm>

#include "base/text_helpers.h"
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// The TD6 pressure measurements 101, 102, 103, 106 and the two-sensor
// measurement 121: a mean pressure and, when the record is long enough, the
// statistics of the intervals the instrument recorded.
namespace quarin::records {
namespace {

// kind, default unit digit, mean divisor D, decimals of row 1, and whether
// version 2 on builds the factor x from the real unit factor F (else I).
struct PressureMeasurementKind {
    int kind;
    int defaultDigit;
    double divisor;
    int decimals;
    bool realFactor;
};

constexpr PressureMeasurementKind kKinds[] = {
    {101, kMbarDigit, 100, 2, false},
    {102, kMbarDigit, 10, 0, false},
    {103, kPaDigit, 10, 1, false},
    {106, kBarDigit, 100, 1, true},
};

struct Scale {
    QString unit;
    double divisor = 1;  // D of the mean pressure
    double factor = 1;   // x of the statistics
    int decimals = 0;    // p
};

// The statistics rows 3 .. c+6. `differenceLabel` is row 5's label;
// `decimalsOf` turns the resolution's decimals q into the rows' decimals.
// Returns the number of intervals c.
template <typename DecimalsOf>
int WriteStatistics(const RecordText& body, const Scale& scale, const QString& differenceLabel,
                    DecimalsOf decimalsOf, ValueWriter& w) {
    // A count cannot be negative; a negative field would put the stop row
    // onto row 1.
    const int c = std::max(0, static_cast<int>(body.Integer(26, 2)));
    double r = body.Decimal(32, 3);
    if (r < 1.0)
        r = 1.0;
    const int q = decimalsOf(r == 100.0 ? 2 : (r == 10.0 ? 1 : 0));
    w.AddNumber(3, u"@ANZAHL", false, u"", 0, c + 1);
    w.AddNumber(4, u"@INTERVALL", true, u"s", 0, static_cast<double>(body.Integer(28, 4)));
    const double s = body.Decimal(35, 4) / r;
    const double e = body.Decimal(115, 4) / r;
    w.AddNumber(5, differenceLabel, true, scale.unit, q, (s - e) / scale.factor);
    w.AddNumber(6, u"@START", true, scale.unit, q, s / scale.factor);
    for (int i = 1; i <= c - 1; ++i) {
        w.AddNumber(6 + i, ZeroPad(i, 2), false, scale.unit, q,
                    body.Decimal(35 + 4 * i, 4) / (r * scale.factor));
    }
    w.AddNumber(c + 6, u"@STOP", true, scale.unit, q, e / scale.factor);
    return c;
}

constexpr int kStatisticsLength = 30;

}  // namespace

DecodeResult DecodeTd6PressureMeasurement(int kindCode, const DecodeInput& input,
                                          DecodeContext& context) {
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [kindCode](const auto& k) { return k.kind == kindCode; });
    if (kind == std::end(kKinds))
        return DecodeResult::Complete;
    const RecordText& body = input.body;
    Scale scale;
    scale.divisor = kind->divisor;
    scale.decimals = kind->decimals;
    const PressureUnitEntry unit = UnitFromVersion(input, 119, 2, kind->defaultDigit);
    if (RecordVersion(input) >= 2) {
        scale.factor = kind->realFactor ? unit.realFactor : unit.integerFactor;
        scale.divisor = kind->divisor * scale.factor;
        if (kind->realFactor)
            scale.decimals = 2;
    }
    scale.unit = unit.unit;

    ValueWriter& w = context.writer;
    w.AddNumber(1, u"@DRUCKMITTELWERT", true, scale.unit, scale.decimals,
                body.Decimal(14, 6) / scale.divisor);
    w.AddNumber(2, u"@MESSZEIT", true, u"s", 0, body.Decimal(20, 6));
    if (body.Length() >= kStatisticsLength) {
        WriteStatistics(
            body, scale, QStringLiteral("@DIFF"),
            [&scale](int q) { return std::min(q, scale.decimals); }, w);
    }
    return DecodeResult::Complete;
}

DecodeResult DecodeTd6TwoSensorPressure(const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const int version = RecordVersion(input);
    Scale scale;
    scale.divisor = 100;
    scale.decimals = 1;
    double sensorDivisor = 1;
    const PressureUnitEntry unit = UnitFromVersion(input, 119, 2, kBarDigit);
    if (version >= 2) {
        scale.factor = unit.realFactor;
        sensorDivisor = unit.integerFactor;
        scale.divisor = 100 * unit.realFactor;
        scale.decimals = unit.unit == u"MPa" ? 3 : 2;
    }
    scale.unit = unit.unit;
    const bool mpa = unit.unit == u"MPa";

    ValueWriter& w = context.writer;
    w.AddNumber(1, u"@DRUCKMITTELWERT", true, scale.unit, scale.decimals,
                body.Decimal(14, 6) / scale.divisor);
    w.AddClockDuration(2, u"@MESSZEIT", true, body.Integer(20, 6));
    if (body.Length() < kStatisticsLength)
        return DecodeResult::Complete;
    int q = 0;
    const int c = WriteStatistics(
        body, scale, QStringLiteral("P ") + w.Translate(u"@DIFF"),
        [&](int resolution) {
            q = mpa ? 3 : std::min(scale.decimals, resolution);
            return q;
        },
        w);
    if (version != 3 || input.firstBlock < 0)
        return DecodeResult::Complete;
    const FetchedBlock block =
        FetchBlock(context.blocks, input.firstBlock, BlockNumberPadding::Zeros);
    if (block.Failed())
        return DecodeResult::LinkFailed;
    const RecordText& b = block.text;
    const double start1 = b.Decimal(1, 5) / sensorDivisor;
    const double stop1 = b.Decimal(6, 5) / sensorDivisor;
    const double start2 = b.Decimal(11, 5) / sensorDivisor;
    const double stop2 = b.Decimal(16, 5) / sensorDivisor;
    w.AddNumber(c + 7, u"@START1", true, scale.unit, q, start1);
    w.AddNumber(c + 8, u"@STOP1", true, scale.unit, q, stop1);
    w.AddNumber(c + 9, u"@DIFF1", true, scale.unit, q, start1 - stop1);
    w.AddNumber(c + 10, u"@START2", true, scale.unit, q, start2);
    w.AddNumber(c + 11, u"@STOP2", true, scale.unit, q, stop2);
    w.AddNumber(c + 12, u"@DIFF2", true, scale.unit, q, start2 - stop2);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
