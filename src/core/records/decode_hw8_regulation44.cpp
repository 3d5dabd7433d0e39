#include "records/decoders.h"
#include "records/flue_gas_columns.h"
#include "records/flue_gas_texts.h"

// Kind 423: the measurement the 44th regulation on medium firing
// installations asks for (HW8, record versions 1 to 3). Variant A records
// (R 119 = "A") carry the measurement uncertainties; block E = f+4 holds the
// standardised concentrations.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

bool NoxRow(const FlueGasState& s) {
    return s.noPresent && s.version != 3;
}
bool FiveBlocks(const FlueGasState& s) {
    return s.n() >= 5;
}
bool FiveBlocksV2(const FlueGasState& s) {
    return s.n() >= 5 && s.version == 2;
}
bool FiveBlocksNotV2(const FlueGasState& s) {
    return s.n() >= 5 && s.version != 2;
}
bool FiveBlocksNoV2(const FlueGasState& s) {
    return FiveBlocksV2(s) && s.noPresent;
}
bool FiveBlocksNoNotV2(const FlueGasState& s) {
    return FiveBlocksNotV2(s) && s.noPresent;
}
// Solid fuels 2 and 16 report their nitrogen oxides in g/Nm3 as well.
bool GramRows(const FlueGasState& s) {
    const auto fuelType = s.input.body.Integer(97, 2);
    return (s.version == 1 || s.version == 3) && s.n() >= 5 && (fuelType == 2 || fuelType == 16) &&
           s.noPresent;
}

constexpr Column kRows[] = {
    {4, u"@T-VL", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {6, u"@T-G", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {7, u"O2", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {8, u"CO", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {9, u"@CO_0", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {10, u"CO", u"", Mass, 0, R, 46, 5, 1, Scaled, nullptr},
    {11, u"NO", u"ppm", Fixed, 0, R, 109, 5, 1, Scaled, &NoPresent},
    {12, u"NOx", u"", Mass, 0, R, 114, 5, 1, Scaled, &NoxRow},
    {15, u"CO2", u"V%", Fixed, 1, R, 51, 3, 10, Scaled, nullptr},
    {16, u"@QA", u"%", Fixed, 1, R, 54, 4, 10, Scaled, nullptr},
    {17, u"@ETA", u"%", Fixed, 1, R, 58, 4, 10, Scaled, nullptr},
    {18, u"@TTAU", u"°C", Fixed, 1, R, 63, 4, 10, Scaled, nullptr},
    {19, u"@LAMBDA", u"", Fixed, 2, R, 67, 4, 100, Scaled, nullptr},
    {20, u"@Zug", u"Pa", Fixed, 0, R, 71, 6, 10, Scaled, nullptr},
    {21, u"P", u"", Pressure, 2, A, 113, 5, 100, Scaled, nullptr},
    {22, u"@O2BEZUG", u"V%", Fixed, 1, R, 18, 3, 10, Scaled, nullptr},
    {25, u"@VGI", u"", Fixed, 3, E, 1, 5, 1000, Scaled, &FiveBlocks},
    // Version 2 sends the standardised concentrations as whole numbers.
    {26, u"CO-N", u"mg/Nm3", Fixed, 0, E, 11, 5, 1, Scaled, &FiveBlocksV2},
    {26, u"CO-N", u"mg/Nm3", Fixed, 1, E, 11, 5, 10, Scaled, &FiveBlocksNotV2},
    {27, u"NO-N", u"mg/Nm3", Fixed, 0, E, 21, 5, 1, Scaled, &FiveBlocksNoV2},
    {27, u"NO-N", u"mg/Nm3", Fixed, 1, E, 21, 5, 10, Scaled, &FiveBlocksNoNotV2},
    {28, u"NOx-N", u"mg/Nm3", Fixed, 0, E, 26, 5, 1, Scaled, &FiveBlocksNoV2},
    {28, u"NOx-N", u"mg/Nm3", Fixed, 1, E, 26, 5, 10, Scaled, &FiveBlocksNoNotV2},
    {29, u"U-qA", u"%", Fixed, 1, E, 36, 5, 10, Scaled, &FiveBlocks},
    {30, u"NO-N", u"g/Nm3", Fixed, 3, E, 21, 5, 10000, Scaled, &GramRows},
    {31, u"NOx-N", u"g/Nm3", Fixed, 3, E, 26, 5, 10000, Scaled, &GramRows},
    {32, u"U-NOx", u"g/Nm3", Fixed, 3, E, 31, 5, 10000, Scaled, &GramRows},
};

// Where the instrument gives no uncertainty, it is 20 % of the reading in
// the record's mass-concentration unit. Dividing the field by 5 through the
// scaled writer keeps a field without a reading as "---" instead of an
// invented 0.
constexpr Column kDerivedCo = {13, u"U-CO", u"", Mass, 0, R, 46, 5, 5, Scaled, nullptr};
constexpr Column kDerivedNox = {14, u"U-NOx", u"", Mass, 0, R, 114, 5, 5, Scaled, &NoPresent};
constexpr Column kMeasuredCo = {13, u"U-CO", u"mg/Nm3", Fixed, 1, E, 16, 5, 10, Scaled, nullptr};
constexpr Column kMeasuredNox = {14, u"U-NOx", u"mg/Nm3", Fixed,  1,         E,
                                 31, 5,        10,        Scaled, &NoPresent};

}  // namespace

DecodeResult DecodeHw8Regulation44(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version < 1 || state.version > 3)
        return DecodeResult::Complete;
    const bool variantA = input.body.Char(119) == u"A";
    if (state.f() >= 1 && !FetchInto(state, context, A, state.f() - 1)) {
        return DecodeResult::LinkFailed;
    }
    WriteAveraging44(1, state, context);
    WriteFuel(3, u"@BRENNSTOFF", state, context);

    if (variantA) {
        const bool fetchE = state.version != 1 || state.n() >= 5;
        if (fetchE && !FetchInto(state, context, E, state.f() + 4))
            return DecodeResult::LinkFailed;
        const RecordText& e = state.Text(E);
        if (state.version == 1) {
            // Older firmware may send a block E that ends before the uncertainties.
            WriteColumn(fetchE && e.Reaches(16) ? kMeasuredCo : kDerivedCo, state, context);
            WriteColumn(fetchE && e.Reaches(31) ? kMeasuredNox : kDerivedNox, state, context);
        } else {
            WriteColumn(kMeasuredCo, state, context);
            WriteColumn(kMeasuredNox, state, context);
        }
    }
    WriteColumns(kRows, state, context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
