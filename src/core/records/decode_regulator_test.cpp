/*
 * Writes up to three pressures and a verdict from fixed positions of the record alone, without
 * fetching any block.
 */
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// Kind 105: the TD6 regulator test. Pressures below 1 are not recorded as
// readings; the zero closure is a three-way verdict.
namespace quarin::records {

DecodeResult DecodeRegulatorTest(const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const PressureUnitEntry unit = UnitFromVersion(input, 27, 2, kMbarDigit);
    // With an integerFactor of 1 the divisor is 10, so 0235 reads as 23.5.
    const double divisor = unit.integerFactor * 10.0;

    ValueWriter& w = context.writer;
    struct Pressure {
        int nr;
        QStringView label;
        int position;
    };
    constexpr Pressure kPressures[] = {
        {1, u"@RUHEDRUCK", 14}, {2, u"@FLIESSDRUCK", 18}, {3, u"@SAV", 22}};
    for (const Pressure& p : kPressures) {
        const double value = body.Decimal(p.position, 4) / divisor;
        // The limit applies after scaling, in the unit shown; a smaller value leaves its row out,
        // and the other rows keep their numbers.
        if (value >= 1.0)
            w.AddNumber(p.nr, p.label, true, unit.unit, 1, value);
    }
    // Here 1 is the failed verdict and anything above it passes, the reverse of the leak
    // measurement's digit.
    const std::int64_t closure = body.Integer(26, 1);
    const QString verdict =
        closure <= 0 ? QStringLiteral("-") : w.Translate(closure == 1 ? u"@NICHTOK" : u"@OK");
    w.AddText(4, u"@NULLABSCHLUSS", true, u"", verdict);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
