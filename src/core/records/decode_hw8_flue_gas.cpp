/*
 * Decodes one-stage and two-stage flue-gas records through column tables whose conditions decide
 * row by row what is written. Both decoders check the version, fetch block A ahead of the first
 * write and share the core table; soot and ring-gap tables exist once per kind. The one-stage
 * decoder may also fetch block E for three extra rows. The two-stage decoder writes its first
 * stage, fetches S2 and A2, sets the second-stage flag and runs the same tables again with shifted
 * row numbers.
 */
#include "records/decoders.h"
#include "records/flue_gas_columns.h"
#include "records/flue_gas_texts.h"

// Kinds 402 and 422 (flue-gas measurement) and 421 (two-stage measurement)
// of the HW8 family. Block A = f-1 holds the pressure, the boiler output, the
// CO and ring-gap measurements, the visual inspection and the comment.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Guards the O2 row of the supply air (5) and the boiler output (21).
bool VariantZero(const FlueGasState& s) {
    return s.variant == 0;
}
// The test of f() has to come first: below 1 block A was not fetched, so its digit must not
// decide. Guards rows 30 to 33.
bool CoDone(const FlueGasState& s) {
    return s.f() >= 1 && s.Text(A).Char(44) == u"1";
}
// Same order of tests as for the CO measurement; guards the heading in row 40 and the ring-gap
// rows 41 to 44.
bool RingDone(const FlueGasState& s) {
    return s.f() >= 1 && s.Text(A).Char(58) == u"1";
}
// Block E is fetched only when n() is at least 5, so rows 46 to 48 depend on that.
bool BlockEFetched(const FlueGasState& s) {
    return s.Fetched(E);
}
bool Soot402(const FlueGasState& s) {
    return s.variant == 0 || s.variant == 5;
}
// The two-stage instruments added variant 6 to the first stage only.
bool Soot421(const FlueGasState& s) {
    // For variant 6 the first stage therefore writes rows 20 to 26, but the second leaves out 80
    // to 86.
    return s.variant == 0 || s.variant == 5 || (!s.secondStage && s.variant == 6);
}

// The gaps in the numbering are filled elsewhere: 20 and 22 to 26 by a soot table, 41 to 44 by a
// ring-gap table. Rows 10, 12 and 19 have no unit of their own, as Mass and Pressure select it.
// The draught in row 18 arrives in tenths of a pascal and is shown without decimals.
constexpr Column kCore[] = {
    {4, u"@T-VL", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {5, u"@O2-VL", u"V%", Fixed, 1, R, 25, 3, 10, Scaled, &VariantZero},
    {6, u"@T-G", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {7, u"O2", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {8, u"CO", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {9, u"@CO_0", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {10, u"CO", u"", Mass, 0, R, 46, 5, 1, Scaled, nullptr},
    {11, u"NO", u"ppm", Fixed, 0, R, 109, 5, 1, Scaled, &NoPresent},
    {12, u"NOX", u"", Mass, 0, R, 114, 5, 1, Scaled, &NoPresent},
    {13, u"CO2", u"V%", Fixed, 1, R, 51, 3, 10, Scaled, nullptr},
    {14, u"@QA", u"%", Fixed, 1, R, 54, 4, 10, Scaled, nullptr},
    {15, u"@ETA", u"%", Fixed, 1, R, 58, 4, 10, Scaled, nullptr},
    {16, u"@TTAU", u"°C", Fixed, 1, R, 63, 4, 10, Scaled, nullptr},
    {17, u"@LAMBDA", u"", Fixed, 2, R, 67, 4, 100, Scaled, nullptr},
    {18, u"@Zug", u"Pa", Fixed, 0, R, 71, 6, 10, Scaled, nullptr},
    {19, u"P", u"", Pressure, 2, A, 113, 5, 100, Scaled, nullptr},
    {21, u"@PKESSEL", u"kW", Fixed, 0, A, 118, 4, 1, Scaled, &VariantZero},
    {27, u"@O2BEZUG", u"V%", Fixed, 1, R, 18, 3, 10, Scaled, nullptr},
    {30, u"@COMESSUNG", u"", Fixed, 0, A, 44, 1, 1, Heading, &CoDone},
    {31, u"O2", u"V%", Fixed, 1, A, 45, 3, 10, Scaled, &CoDone},
    {32, u"CO", u"ppm", Fixed, 0, A, 48, 5, 1, Scaled, &CoDone},
    {33, u"@CO_0", u"ppm", Fixed, 0, A, 53, 5, 1, Scaled, &CoDone},
    {40, u"@RINGSPALT", u"", Fixed, 0, A, 58, 1, 1, Heading, &RingDone},
};

constexpr Column kSoot402[] = {
    {20, u"@TKESSEL", u"°C", Fixed, 0, R, 77, 3, 1, Scaled, &Soot402},
    {22, u"@RUSSZ.1", u"", Fixed, 1, R, 80, 3, 10, Scaled, &Soot402},
    {23, u"@RUSSZ.2", u"", Fixed, 1, R, 83, 3, 10, Scaled, &Soot402},
    {24, u"@RUSSZ.3", u"", Fixed, 1, R, 86, 3, 10, Scaled, &Soot402},
    {25, u"@RUSSZ.MW", u"", Fixed, 1, R, 89, 3, 10, Scaled, &Soot402},
    {26, u"@OELDERIV.", u"", Fixed, 0, R, 92, 1, 1, YesNo, &Soot402},
};

// Same rows and fields as for kind 402; only the condition differs, and it is part of each line,
// hence the second table.
constexpr Column kSoot421[] = {
    {20, u"@TKESSEL", u"°C", Fixed, 0, R, 77, 3, 1, Scaled, &Soot421},
    {22, u"@RUSSZ.1", u"", Fixed, 1, R, 80, 3, 10, Scaled, &Soot421},
    {23, u"@RUSSZ.2", u"", Fixed, 1, R, 83, 3, 10, Scaled, &Soot421},
    {24, u"@RUSSZ.3", u"", Fixed, 1, R, 86, 3, 10, Scaled, &Soot421},
    {25, u"@RUSSZ.MW", u"", Fixed, 1, R, 89, 3, 10, Scaled, &Soot421},
    {26, u"@OELDERIV.", u"", Fixed, 0, R, 92, 1, 1, YesNo, &Soot421},
};

constexpr Column kRing402[] = {
    {41, u"O2-R", u"V%", Fixed, 1, A, 59, 3, 10, Scaled, &RingDone},
    {42, u"CO-R", u"ppm", Fixed, 0, A, 108, 5, 1, Scaled, &RingDone},
    {43, u"T-R", u"°C", Fixed, 1, A, 62, 4, 10, Scaled, &RingDone},
    {44, u"P-R", u"Pa", Fixed, 0, A, 66, 6, 10, Scaled, &RingDone},
};

// Same fields as for kind 402, but without the "-R" in the labels and with one decimal for P: a
// raw 125 is 12.5 Pa.
constexpr Column kRing421[] = {
    {41, u"O2", u"V%", Fixed, 1, A, 59, 3, 10, Scaled, &RingDone},
    {42, u"CO", u"ppm", Fixed, 0, A, 108, 5, 1, Scaled, &RingDone},
    {43, u"T", u"°C", Fixed, 1, A, 62, 4, 10, Scaled, &RingDone},
    {44, u"P", u"Pa", Fixed, 1, A, 66, 6, 10, Scaled, &RingDone},
};

constexpr Column kBlockE402[] = {
    {46, u"@VGI", u" ", Fixed, 3, E, 1, 5, 1000, Scaled, &BlockEFetched},
    {47, u"CO-N", u"mg/Nm3", Fixed, 1, E, 11, 5, 10, Scaled, &BlockEFetched},
    {48, u"U-qA", u"%", Fixed, 1, E, 36, 5, 10, Scaled, &BlockEFetched},
};

}  // namespace

DecodeResult DecodeHw8FlueGas(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1)
        return DecodeResult::Complete;
    if (state.f() >= 1 && !FetchInto(state, context, A, state.f() - 1)) {
        return DecodeResult::LinkFailed;
    }
    // With f() = 12, block A is 11 and block E is 16. Both are in before the first row, so a
    // failed link leaves nothing half written.
    if (state.n() >= 5 && !FetchInto(state, context, E, state.f() + 4)) {
        return DecodeResult::LinkFailed;
    }
    WriteAveragingHw8(1, state, context);
    WriteFuel(3, u"@BRENNSTOFF", state, context);
    WriteColumns(kCore, state, context);
    WriteColumns(kSoot402, state, context);
    WriteColumns(kRing402, state, context);
    // Row 45 sits between the ring-gap rows and the rows of block E.
    WriteVisualInspection(45, state, context);
    WriteColumns(kBlockE402, state, context);
    WriteComment(state, context);
    return DecodeResult::Complete;
}

DecodeResult DecodeHw8TwoStage(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1)
        return DecodeResult::Complete;
    if (state.f() >= 1 && !FetchInto(state, context, A, state.f() - 1)) {
        return DecodeResult::LinkFailed;
    }
    WriteAveragingHw8(1, state, context);
    WriteFuel(3, u"@BRENNSTOFF", state, context);
    WriteColumns(kCore, state, context);
    WriteColumns(kSoot421, state, context);
    WriteColumns(kRing421, state, context);
    WriteVisualInspection(45, state, context);
    WriteComment(state, context);

    // Without the further blocks the record has one stage only and is complete as it stands.
    if (state.f() < 1 || state.n() < 5)
        return DecodeResult::Complete;
    // The second stage repeats rows 4 to 44, sixty numbers on, from its own
    // record copy S2 and block A2.
    if (!FetchInto(state, context, S2, state.f() + 2))
        return DecodeResult::LinkFailed;
    // With f() = 12, S2 is block 14 and A2 is block 15. A link that fails here has the first
    // stage's rows already written.
    if (!FetchInto(state, context, A2, state.f() + 3))
        return DecodeResult::LinkFailed;
    // Set only once both second-stage buffers are filled and the first stage is written, because
    // the soot condition reads it.
    state.secondStage = true;
    constexpr int kStageOffset = 60;
    // Row 4 becomes 64 and row 44 becomes 104, clear of the first stage. Averaging, fuel, visual
    // inspection and comment are not repeated.
    WriteColumns(kCore, state, context, kStageOffset);
    WriteColumns(kSoot421, state, context, kStageOffset);
    WriteColumns(kRing421, state, context, kStageOffset);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
