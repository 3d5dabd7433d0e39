/*
 * Decodes two pressure records field by field into value rows. Both decoders check the version
 * first and then pass the raw field text to AddScaledField instead of a parsed number, so a blank
 * field can still be told from a zero. The measurement takes its divisor and number of values from
 * the record, while the tightness test uses constants for both.
 */
#include "base/text_helpers.h"
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// The pressure kinds of the RQ110: pressure measurement (7 in mbar, 8 in
// Pa) and tightness test (16); its leak measurement (17) lives with the
// other leak measurements. All of them write "---" for a field the
// instrument left blank, and know record format version 1 only.
namespace quarin::records {

DecodeResult DecodeRq110PressureMeasurement(int kind, const DecodeInput& input,
                                            DecodeContext& context) {
    if (RecordVersion(input) != 1)
        return DecodeResult::Complete;
    const RecordText& body = input.body;
    const bool pascal = kind == 8;
    const QString unit = pascal ? QStringLiteral("Pa") : QStringLiteral("mbar");
    const int p = pascal ? 1 : 2;
    // Divisor of the start, end and P rows; raising it to at least 1 rules out a division by zero.
    // With 10 here, a field of 0123 stands for 12.3.
    double r = body.Decimal(32, 3);
    if (r < 1.0)
        r = 1.0;
    const int c = static_cast<int>(body.Integer(26, 2));

    ValueWriter& w = context.writer;
    w.AddScaledField(1, u"@DRUCK(MW)", true, unit, p, 100, body.Field(14, 6));
    w.AddScaledField(2, u"@MESSZEIT", true, u"s", 0, 1, body.Field(20, 6));
    w.AddScaledField(3, u"@ZAHL", false, u"", 0, 1, body.Field(26, 2));
    w.AddScaledField(4, u"@INTERVALL", !pascal, u"s", 0, 1, body.Field(28, 4));
    w.AddScaledField(5, u"@STARTDRUCK", true, unit, p, r, body.Field(35, 4));
    w.AddScaledField(6, u"@ENDDRUCK", true, unit, p, r, body.Field(115, 4));
    // The start pressure is the first of the c values, so i = 1 reads R 39 into row 7. With c = 20
    // the last is P19 from R 111, right before the end pressure at R 115; c of 0 or 1 gives no P
    // rows.
    for (int i = 1; i <= c - 1; ++i) {
        w.AddScaledField(6 + i, u'P' + ZeroPad(i, 2), false, unit, p, r, body.Field(35 + 4 * i, 4));
    }
    return DecodeResult::Complete;
}

DecodeResult DecodeRq110TightnessTest(const DecodeInput& input, DecodeContext& context) {
    if (RecordVersion(input) != 1)
        return DecodeResult::Complete;
    const RecordText& body = input.body;
    ValueWriter& w = context.writer;
    w.AddScaledField(1, u"@STARTDRUCK", true, u"mbar", 1, 10, body.Field(14, 4));
    w.AddScaledField(2, u"@ENDDRUCK", true, u"mbar", 1, 10, body.Field(18, 4));
    w.AddScaledField(3, u"@MESSZEIT", true, u"s", 0, 1, body.Field(22, 4));
    w.AddScaledField(4, u"@STABILZEIT", true, u"s", 0, 1, body.Field(26, 4));
    // Covers R 31 to R 114 and rows 5 to 25, whatever count R 115 holds; hence row 26 for that
    // count.
    for (int i = 1; i <= 21; ++i) {
        w.AddScaledField(4 + i, u'P' + ZeroPad(i, 2), false, u"mbar", 1, 10,
                         body.Field(27 + 4 * i, 4));
    }
    w.AddScaledField(26, u"@ZAHL", false, u"", 0, 1, body.Field(115, 2));
    return DecodeResult::Complete;
}

}  // namespace quarin::records
