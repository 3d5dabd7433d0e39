/*
 * Turns two kinds of flue-gas record into numbered value rows. Both decoders build a FlueGasState
 * from the input and go on only for record version 1; other versions end as Complete with no rows
 * written. Most rows come from a constant column table handed to WriteColumns, while fuel,
 * averaging time and air ratio have calls of their own around it. Row numbers are fixed by hand in
 * the tables and in these calls, so a new row needs a number that neither of them uses yet.
 */
#include <array>

#include "records/air_ratio.h"
#include "records/decoders_rq110_hw35.h"
#include "records/flue_gas_columns.h"
#include "records/unit_tables.h"

// Kinds 1 (the measurement for the regulation report, fixed German labels)
// and 2 (flue-gas measurement) of the RQ110. Both records share the layout
// of their first fields; the air ratio is derived from O2 (R 27/3).
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Nr, label, unit, unit from, decimals, buffer, position, width, divisor, put, condition
constexpr Column kRegulation[] = {
    {2, u"T-VL", u"°C", Fixed, 1, R, 19, 4, 10, Scaled, nullptr},
    {3, u"T-G", u"°C", Fixed, 1, R, 23, 4, 10, Scaled, nullptr},
    {4, u"O2", u"V%", Fixed, 1, R, 27, 3, 10, Scaled, nullptr},
    {5, u"CO", u"ppm", Fixed, 0, R, 30, 5, 1, Scaled, nullptr},
    {6, u"NO", u"ppm", Fixed, 0, R, 35, 4, 1, Scaled, nullptr},
    {7, u"P", u"hPa", Fixed, 2, R, 39, 5, 100, Scaled, nullptr},
    {8, u"CO2", u"V%", Fixed, 1, R, 44, 3, 10, Scaled, nullptr},
    {9, u"qA", u"%", Fixed, 1, R, 51, 4, 10, Scaled, nullptr},
    {10, u"Eta", u"%", Fixed, 1, R, 55, 4, 10, Scaled, nullptr},
    {11, u"NOx", u"ppm", Fixed, 0, R, 47, 4, 1, Scaled, nullptr},
    {12, u"CO-0", u"ppm", Fixed, 0, R, 71, 4, 1, Scaled, nullptr},
    {13, u"CO", u"mg/kWh", Fixed, 0, R, 79, 5, 1, Scaled, nullptr},
    {14, u"TKessel", u"°C", Fixed, 0, R, 59, 3, 1, Scaled, nullptr},
    {15, u"Russz.1", u"", Fixed, 1, R, 62, 2, 10, Scaled, nullptr},
    {16, u"Russz.2", u"", Fixed, 1, R, 64, 2, 10, Scaled, nullptr},
    {17, u"Russz.3", u"", Fixed, 1, R, 66, 2, 10, Scaled, nullptr},
    {18, u"Russz.MW", u"", Fixed, 1, R, 68, 2, 10, Scaled, nullptr},
    {19, u"Ölderiv.", u"", Fixed, 0, R, 70, 1, 1, YesNo, nullptr},
    {20, u"TTau", u"°C", Fixed, 1, R, 75, 4, 10, Scaled, nullptr},
    {21, u"O2-VL", u"V%", Fixed, 1, R, 84, 3, 10, Scaled, nullptr},
    {22, u"O2-Diff", u"V%", Fixed, 1, R, 87, 3, 10, Scaled, nullptr},
    {23, u"CO-Ring", u"ppm", Fixed, 0, R, 90, 4, 1, Scaled, nullptr},
    {24, u"P-Ring", u"hPa", Fixed, 2, R, 94, 5, 100, Scaled, nullptr},
    {25, u"qA-B", u"%", Fixed, 1, R, 99, 4, 10, Scaled, nullptr},
    {26, u"Eta-B", u"%", Fixed, 1, R, 103, 4, 10, Scaled, nullptr},
};

// The first fields sit where kRegulation has them, but from R 84 on the two layouts part: O2-VL is
// at R 108 here and at R 84 there, so a position can't be copied from one table to the other. The
// MassRq110 rows leave the unit text empty because their unit isn't a fixed one. Number 28 is
// skipped here since the decoder writes that row itself.
constexpr Column kFlueGas[] = {
    {3, u"@T-VL", u"°C", Fixed, 1, R, 19, 4, 10, Scaled, nullptr},
    {4, u"@T-G", u"°C", Fixed, 1, R, 23, 4, 10, Scaled, nullptr},
    {5, u"O2", u"V%", Fixed, 1, R, 27, 3, 10, Scaled, nullptr},
    {6, u"CO", u"ppm", Fixed, 0, R, 30, 5, 1, Scaled, nullptr},
    {7, u"NO", u"ppm", Fixed, 0, R, 35, 4, 1, Scaled, nullptr},
    {8, u"P", u"hPa", Fixed, 2, R, 39, 5, 100, Scaled, nullptr},
    {9, u"CO2", u"V%", Fixed, 1, R, 44, 3, 10, Scaled, nullptr},
    {10, u"NOx", u"ppm", Fixed, 0, R, 47, 4, 1, Scaled, nullptr},
    {11, u"@O2-VL", u"V%", Fixed, 1, R, 108, 3, 10, Scaled, nullptr},
    {12, u"qA", u"%", Fixed, 1, R, 51, 4, 10, Scaled, nullptr},
    {13, u"Eta", u"%", Fixed, 1, R, 55, 4, 10, Scaled, nullptr},
    {14, u"@QA-B", u"%", Fixed, 1, R, 116, 4, 10, Scaled, nullptr},
    {15, u"@ETA-B", u"%", Fixed, 1, R, 120, 4, 10, Scaled, nullptr},
    {16, u"@TKESSEL", u"°C", Fixed, 0, R, 59, 3, 1, Scaled, nullptr},
    {17, u"@RUSSZ.1", u"", Fixed, 1, R, 62, 2, 10, Scaled, nullptr},
    {18, u"@RUSSZ.2", u"", Fixed, 1, R, 64, 2, 10, Scaled, nullptr},
    {19, u"@RUSSZ.3", u"", Fixed, 1, R, 66, 2, 10, Scaled, nullptr},
    {20, u"@RUSSZ.MW", u"", Fixed, 1, R, 68, 2, 10, Scaled, nullptr},
    {21, u"@OELDERIV.", u"", Fixed, 0, R, 70, 1, 1, YesNo, nullptr},
    {22, u"CO", u"", MassRq110, 0, R, 88, 4, 1, Scaled, nullptr},
    {23, u"NO", u"", MassRq110, 0, R, 92, 4, 1, Scaled, nullptr},
    {24, u"SO2", u"", MassRq110, 0, R, 96, 4, 1, Scaled, nullptr},
    {25, u"NO2", u"", MassRq110, 0, R, 100, 4, 1, Scaled, nullptr},
    {26, u"NOx", u"", MassRq110, 0, R, 104, 4, 1, Scaled, nullptr},
    {27, u"@TTAU", u"°C", Fixed, 1, R, 75, 4, 10, Scaled, nullptr},
    {29, u"@O2BEZUG", u"V%", Fixed, 1, R, 16, 3, 10, Scaled, nullptr},
};

// Indexed by the record's digit minus one; digit 0 has no entry because it produces no row.
constexpr std::array<QStringView, 4> kAveraging = {u"30 s", u"60 s", u"15 min", u"30 min"};

void WriteAveraging(const FlueGasState& state, DecodeContext& context) {
    // The upper limit has to equal the size of kAveraging, or the index below would run past its
    // end. A digit of 7 is taken as 4 and so gives "30 min".
    const int digit = Clamp(static_cast<int>(state.input.body.Integer(111, 1)), 0, 4);
    if (digit > 0) {
        // Digit 3 picks index 2, "15 min". For digit 0 row 1 is simply absent, and the later rows
        // keep their numbers.
        context.writer.AddText(1, u"@MITTELWERTMESSUNG", true, u"",
                               kAveraging[static_cast<size_t>(digit - 1)].toString());
    }
}

// Hands over the raw text of the field, not a number. The position repeats the O2 row of both
// column tables, so a change of layout has to be made in all three places to keep the air ratio in
// step with the O2 shown.
QString O2Field(const FlueGasState& state) {
    return state.input.body.Field(27, 3);
}

}  // namespace

DecodeResult DecodeRq110Regulation(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1)
        return DecodeResult::Complete;
    // Takes row 1, which is why kRegulation starts at 2.
    WriteFuel(1, u"Brennstoff", state, context);
    WriteColumns(kRegulation, state, context);
    // Row 27 follows the table's last number, 26.
    WriteAirRatio(27, u"Lambda", O2Field(state), context.writer);
    return DecodeResult::Complete;
}

// Rows 1 and 2 come from the two calls before the table, 3 to 27 and 29 from kFlueGas, and 28 and
// 30 from the calls after it.
DecodeResult DecodeRq110FlueGas(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1)
        return DecodeResult::Complete;
    WriteAveraging(state, context);
    WriteFuel(2, u"@BRENNSTOFF", state, context);
    WriteColumns(kFlueGas, state, context);
    // Stored but hidden: reports and the value list leave it out.
    context.writer.AddScaledField(28, u"@VGI", false, u"", 3, 1000, input.body.Field(112, 4));
    // Works from the measured O2 at R 27, not from the reference O2 that row 29 shows.
    WriteAirRatio(30, u"@LAMBDA", O2Field(state), context.writer);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
