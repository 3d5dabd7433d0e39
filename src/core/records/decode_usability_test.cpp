/*
 * Turns one usability test record into numbered rows of the context's writer. The unit digit is
 * settled first, because the pressure, leak rate and volume rows depend on it. The flag digits at
 * 40 to 42 then choose between measured values and dashes with an error row. No block is fetched,
 * so the result is always Complete.
 */
#include "base/text_helpers.h"
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// Kinds 110 and 128: the gas usability test with leak rates. The instrument
// flags each measuring range it left; such a value is stored as "--" in the
// unit "ERR" with an extra row naming the range.
namespace quarin::records {
namespace {

// A flag digit above 0 marks the range as exceeded.
bool Flagged(const RecordText& body, int position) {
    return body.Integer(position, 1) > 0;
}

}  // namespace

DecodeResult DecodeUsabilityTest(int kind, const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const int version = RecordVersion(input);
    // Kind 128 has the digit in each version, kind 110 from version 3 on. Older 110 records count
    // as mbar, whatever stands at position 49.
    const bool digitRead = kind == 128 || version >= 3;
    const int u = digitRead ? Clamp(Digit(body, 49), 0, 4) : kMbarDigit;
    const PressureUnitEntry unit = PressureUnitEntryOf(u, kMbarDigit);
    const bool pascal = u == kPaDigit;
    // A pressure field of 230 becomes 230 / 0.1 = 2300 in pascal, while a unit with integerFactor
    // 1 gives 230 / 10 = 23.0.
    const double divisor = pascal ? 0.1 : unit.integerFactor * 10.0;
    const int pressureDecimals = pascal ? 0 : 1;
    // Only the unit text changes, not the number, since 1 dm3 equals 1 l.
    const QString leakUnit = pascal ? QStringLiteral("dm3/h") : QStringLiteral("l/h");
    const QString volumeUnit = pascal ? QStringLiteral("dm3") : QStringLiteral("l");

    ValueWriter& w = context.writer;
    constexpr QStringView kGases[] = {u"@ERDGAS", u"@PROPAN", u"@LUFT"};
    const QString gas = body.Char(14);
    if (gas == u"0" || gas == u"1" || gas == u"2")
        w.AddText(1, u"@GASART", true, u"", w.Translate(kGases[gas.toInt()]));
    w.AddNumber(2, u"@BETRIEBSDRUCK", true, unit.unit, pressureDecimals,
                body.Decimal(15, 4) / divisor);
    if (Flagged(body, 40)) {
        w.AddText(3, u"@PRUEFDRUCK", true, u"ERR", QStringLiteral("--"));
        w.AddText(7, u"@FEHLER", true, u"", w.Translate(u"@DRUCKMESSBEREICH"));
    } else {
        w.AddNumber(3, u"@PRUEFDRUCK", true, unit.unit, pressureDecimals,
                    body.Decimal(19, 4) / divisor);
    }
    if (Flagged(body, 41)) {
        w.AddText(4, u"@LECKRATEPP", true, u"ERR", QStringLiteral("--"));
        w.AddText(5, u"@LECKRATEPB", true, u"ERR", QStringLiteral("--"));
        w.AddText(8, u"@FEHLER", true, u"", w.Translate(u"@LECKMESSBEREICH"));
    } else {
        w.AddNumber(4, u"@LECKRATEPP", true, leakUnit, 2, body.Decimal(27, 4) / 100.0);
        w.AddNumber(5, u"@LECKRATEPB", true, leakUnit, 2, body.Decimal(31, 4) / 100.0);
    }
    // The volume shows three dashes both when flagged and when blank; the unit "ERR" and row 9
    // tell the two apart.
    if (Flagged(body, 42)) {
        w.AddText(6, u"@VOLUMEN", true, u"ERR", QStringLiteral("---"));
        w.AddText(9, u"@FEHLER", true, u"", w.Translate(u"@VOLUMENMESSBEREICH"));
    } else if (body.IsBlank(39, 1)) {
        w.AddText(6, u"@VOLUMEN", true, u"", QStringLiteral("---"));
    } else {
        w.AddNumber(6, u"@VOLUMEN", true, volumeUnit, 1, body.Decimal(35, 5) / 100.0);
    }
    // This flag does not replace a value: above 0 it adds row 10, otherwise the row is left out.
    if (Flagged(body, 43)) {
        w.AddNumber(10, u"Leckrate (1.3 Pb)", true, leakUnit, 2, body.Decimal(44, 4) / 100.0);
    }
    if (kind == 128 || version == 4) {
        // Here 1 means not OK and 2 means OK, the reverse of the block A mark in
        // WriteVisualInspection. Other digits give "---".
        const int visual = Clamp(Digit(body, 50), 0, 4);
        const QString text = visual == 1   ? w.Translate(u"@NICHTOK")
                             : visual == 2 ? w.Translate(u"@OK")
                                           : QStringLiteral("---");
        w.AddText(11, u"@SICHTPRUEFUNG", true, u"", text);
    }
    return DecodeResult::Complete;
}

}  // namespace quarin::records
