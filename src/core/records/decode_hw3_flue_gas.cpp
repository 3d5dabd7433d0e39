/*
 * Decodes a flue-gas record without asking the instrument for more data, so there is no link
 * failure to report. After the version check it writes the averaging row if the record calls for
 * one, then the fuel, then the rest from a single column table. All lines of that table read the
 * record buffer R.
 */
#include "records/decoders.h"
#include "records/flue_gas_columns.h"
#include "records/unit_tables.h"

// Kind 302: flue-gas measurement of the HW3 family. Everything is in the
// record; the HW3 knows no mass-concentration unit other than mg/Nm3.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Row numbers continue after rows 1 and 2, which the decoder writes itself, and need not follow
// the field order: row 22 is cut from column 18. Divisor and decimals belong together, so "0125"
// with 100 and two decimals gives 1.25. No line has a condition.
constexpr Column kRows[] = {
    {3, u"@T-VL", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {4, u"@O2-VL", u"V%", Fixed, 1, R, 25, 3, 10, Scaled, nullptr},
    {5, u"@T-G", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {6, u"O2", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {7, u"CO", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {8, u"@CO_0", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {9, u"CO", u"mg/Nm3", Fixed, 0, R, 46, 5, 1, Scaled, nullptr},
    {10, u"CO2", u"V%", Fixed, 1, R, 51, 3, 10, Scaled, nullptr},
    {11, u"@QA", u"%", Fixed, 1, R, 54, 4, 10, Scaled, nullptr},
    {12, u"@ETA", u"%", Fixed, 1, R, 58, 4, 10, Scaled, nullptr},
    {13, u"@TTAU", u"°C", Fixed, 1, R, 63, 4, 10, Scaled, nullptr},
    {14, u"@LAMBDA", u"", Fixed, 2, R, 67, 4, 100, Scaled, nullptr},
    // The HW3 writes the draught in whole pascals already.
    {15, u"@Zug", u"Pa", Fixed, 0, R, 71, 6, 1, Scaled, nullptr},
    {16, u"@TKESSEL", u"°C", Fixed, 0, R, 77, 3, 1, Scaled, nullptr},
    {17, u"@RUSSZ.1", u"", Fixed, 1, R, 80, 3, 10, Scaled, nullptr},
    {18, u"@RUSSZ.2", u"", Fixed, 1, R, 83, 3, 10, Scaled, nullptr},
    {19, u"@RUSSZ.3", u"", Fixed, 1, R, 86, 3, 10, Scaled, nullptr},
    {20, u"@RUSSZ.MW", u"", Fixed, 1, R, 89, 3, 10, Scaled, nullptr},
    {21, u"@OELDERIV.", u"", Fixed, 0, R, 92, 1, 1, YesNo, nullptr},
    {22, u"@O2BEZUG", u"V%", Fixed, 1, R, 18, 3, 10, Scaled, nullptr},
    {23, u"@VGI", u"", Fixed, 3, R, 111, 5, 1000, Scaled, nullptr},
};

}  // namespace

DecodeResult DecodeHw3FlueGas(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1)
        return DecodeResult::Complete;
    // Any digit above 0 counts as 1. Without it row 1 is left out, and the later rows keep their
    // numbers.
    if (Clamp(static_cast<int>(input.body.Integer(93, 1)), 0, 1) == 1) {
        context.writer.AddText(1, u"@MITTELWERTMESSUNG", true, u"", QStringLiteral("30 s"));
    }
    WriteFuel(2, u"@BRENNSTOFF", state, context);
    WriteColumns(kRows, state, context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
