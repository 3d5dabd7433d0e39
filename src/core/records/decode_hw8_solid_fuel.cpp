/*
 * Turns one record and two further blocks into numbered result rows, mostly by table: kRows says
 * where a value lies, how it is scaled and on what condition it appears, and WriteColumns applies
 * it. A FlueGasState carries the record and the fetched blocks to the writing helpers, so both
 * fetches must come before the table is used. Rows 1 and 2 do not come from the table and are
 * written just before it.
 */
#include "base/text_helpers.h"
#include "records/decoders.h"
#include "records/flue_gas_columns.h"

// Kind 404: flue-gas measurement on a solid-fuel boiler (HW8). The
// instrument marks such records with "B" (or "b") at R 119; block A = f-1
// holds the boiler output, block F = f+4 the fuel moisture and NO at 0 % O2.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// An entry gives row number, label, unit, unit source, decimals, buffer, position, width, divisor,
// kind of output and condition. @T-VL, for instance, takes four characters from R 21 and divides
// by 10, so 0653 becomes 65.3. Numbers 23, 27 and 28 are not used.
constexpr Column kRows[] = {
    {3, u"@BFEUCHTE", u"%", Fixed, 0, F, 46, 2, 1, Scaled, &BurnsWood},
    {4, u"@PKESSEL", u"kW", Fixed, 0, A, 118, 4, 1, Scaled, nullptr},
    {5, u"@T-VL", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {6, u"@O2-VL", u"V%", Fixed, 1, R, 25, 3, 10, Scaled, nullptr},
    {7, u"@T-G", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {8, u"O2", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {9, u"CO", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {10, u"CO-0%", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {11, u"CO2", u"V%", Fixed, 1, R, 51, 3, 10, Scaled, nullptr},
    {12, u"@QA", u"%", Fixed, 1, R, 54, 4, 10, Scaled, nullptr},
    {13, u"@ETA", u"%", Fixed, 1, R, 58, 4, 10, Scaled, nullptr},
    {14, u"@TTAU", u"°C", Fixed, 1, R, 63, 4, 10, Scaled, nullptr},
    {15, u"@LAMBDA", u"", Fixed, 2, R, 67, 4, 100, Scaled, nullptr},
    {16, u"@Zug", u"Pa", Fixed, 0, R, 71, 6, 10, Scaled, nullptr},
    {17, u"@TKESSEL", u"°C", Fixed, 0, R, 77, 3, 1, Scaled, nullptr},
    {18, u"@RUSSZ.1", u"", Fixed, 1, R, 80, 3, 10, Scaled, nullptr},
    {19, u"@RUSSZ.2", u"", Fixed, 1, R, 83, 3, 10, Scaled, nullptr},
    {20, u"@RUSSZ.3", u"", Fixed, 1, R, 86, 3, 10, Scaled, nullptr},
    {21, u"@RUSSZ.MW", u"", Fixed, 1, R, 89, 3, 10, Scaled, nullptr},
    {22, u"@OELDERIV.", u"", Fixed, 0, R, 92, 1, 1, YesNo, nullptr},
    {24, u"CO", u"", Mass, 0, R, 46, 5, 1, Scaled, nullptr},
    {25, u"NO", u"ppm", Fixed, 0, R, 109, 5, 1, Scaled, &NoPresent},
    {26, u"NO-0%", u"ppm", Fixed, 0, F, 41, 5, 1, Scaled, &NoPresent},
    {29, u"NOX", u"", Mass, 0, R, 114, 5, 1, Scaled, &NoPresent},
    {30, u"@BFLUSS", u"", Flow, 1, R, 103, 4, 10, Scaled, nullptr},
    {31, u"ET", u"%", Fixed, 1, R, 99, 4, 10, Scaled, nullptr},
    {32, u"@O2BEZUG", u"V%", Fixed, 1, R, 18, 3, 10, Scaled, nullptr},
};

}  // namespace

DecodeResult DecodeHw8SolidFuel(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (!FetchInto(state, context, A, state.f() - 1))
        return DecodeResult::LinkFailed;
    if (!FetchInto(state, context, F, state.f() + 4))
        return DecodeResult::LinkFailed;
    // The mark is tested only after both fetches, so a record without it still ends in LinkFailed
    // when a block cannot be fetched; otherwise it completes with no rows.
    const QString mark = input.body.Char(119);
    if (mark != u"B" && mark != u"b")
        return DecodeResult::Complete;

    // The digit only switches the row on; the 15 minutes are a fixed text, not a value from the
    // record.
    if (input.body.Integer(93, 1) > 0)
        context.writer.AddText(1, u"@MITTELWERTMESSUNG", true, u"min", QStringLiteral("15"));
    WriteFuelWithWood(2, u"@BRENNSTOFF", state, context);
    WriteColumns(kRows, state, context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
