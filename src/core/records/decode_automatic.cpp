/*
 * Decodes two kinds of automatic measurement from fixed character positions, mostly through column
 * tables. Each decoder builds a FlueGasState from the input, writes the rows held in the record,
 * then fetches further blocks into the state and writes the rows that read them. A buffer has to
 * be fetched before its rows are written. A link failure ends decoding at once, with the rows
 * written so far left in the writer.
 */
#include "records/decoders.h"
#include "records/flue_gas_columns.h"

// Kinds 303 (HW3) and 403 (HW8): the automatic measurement of the Italian
// instruments, averages of three single measurements with fixed Italian
// labels. The single measurements lie in block M, 38 characters each.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Rows 2..14 of both kinds except the soot number (its position moved
// between the two families) and the reference oxygen (HW8 only).
constexpr Column kAverages[] = {
    {3, u"T-Caldaia", u"°C", Fixed, 0, R, 77, 3, 1, Scaled, nullptr},
    {5, u"T-amb.", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {6, u"T-gas AV", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {8, u"O2  AV", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {9, u"CO  AV", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {10, u"Rend.AV", u"%", Fixed, 1, R, 58, 4, 10, Scaled, nullptr},
    {11, u"Perd. AV", u"%", Fixed, 1, R, 54, 4, 10, Scaled, nullptr},
    {12, u"CO2 AV", u"V%", Fixed, 1, R, 51, 3, 10, Scaled, nullptr},
    {13, u"CO-0% AV", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {14, u"Ind.aria AV", u"", Fixed, 2, R, 67, 4, 100, Scaled, nullptr},
};
constexpr Column kSoot303 = {4, u"Nerofumo", u"", Fixed, 1, R, 80, 3, 10, Scaled, nullptr};
constexpr Column kSoot403 = {4, u"Nerofumo", u"", Fixed, 1, R, 89, 3, 10, Scaled, nullptr};
constexpr Column kReferenceO2 = {7, u"@O2BEZUG", u"V%", Fixed, 1, R, 18, 3, 10, Scaled, nullptr};

// One single measurement; the labels end with its digit.
constexpr SingleField kSingle[] = {
    {1, u"T-gas ", u"°C", 1, 0, 5, 10},  {2, u"O2  ", u"V%", 1, 5, 3, 10},
    {3, u"CO  ", u"ppm", 0, 8, 5, 1},    {6, u"Rend.", u"%", 1, 25, 4, 10},
    {7, u"Perd. ", u"%", 1, 21, 4, 10},  {8, u"CO2 ", u"V%", 1, 18, 3, 10},
    {9, u"CO-0% ", u"ppm", 0, 13, 5, 1}, {10, u"Ind.aria ", u"", 2, 29, 4, 100},
};

// In A the three NO values lie together at 78, 83 and 88, followed by the three NOx values at 93,
// 98 and 103. The rows interleave them, so each NO is followed by the NOx of the same measurement.
constexpr Column kNoRows403[] = {
    {50, u"NO AV", u"ppm", Fixed, 0, R, 109, 5, 1, Scaled, nullptr},
    {51, u"NOx AV", u"", Mass, 0, R, 114, 5, 1, Scaled, nullptr},
    {52, u"NO", u"ppm", Fixed, 0, A, 78, 5, 1, Scaled, nullptr},
    {53, u"NOx", u"", Mass, 0, A, 93, 5, 1, Scaled, nullptr},
    {54, u"NO", u"ppm", Fixed, 0, A, 83, 5, 1, Scaled, nullptr},
    {55, u"NOx", u"", Mass, 0, A, 98, 5, 1, Scaled, nullptr},
    {56, u"NO", u"ppm", Fixed, 0, A, 88, 5, 1, Scaled, nullptr},
    {57, u"NOx", u"", Mass, 0, A, 103, 5, 1, Scaled, nullptr},
};

// Position 115 in M is the first one after the three single measurements (3 × 38 = 114).
constexpr Column kTail403[] = {
    {58, u"NOx-3", u"ppm", Fixed, 0, M, 115, 5, 1, Scaled, nullptr},
    {59, u"@TTAU", u"°C", Fixed, 1, R, 63, 4, 10, Scaled, nullptr},
    {60, u"ET", u"%", Fixed, 1, R, 99, 4, 10, Scaled, nullptr},
};
constexpr Column kFlow403 = {61, u"@BFLUSS", u"", Flow, 1, R, 103, 4, 10, Scaled, nullptr};

void WriteSingles(const FlueGasState& state, DecodeContext& context) {
    for (int i = 1; i <= 3; ++i) {
        // The three rounds start at positions 1, 39 and 77 with row bases 14, 24 and 34. The bases
        // are ten apart because the numbers in kSingle run up to 10. Its fields cover offsets 0 to
        // 32 of the 38 characters.
        WriteSingleFields(kSingle, state.Text(M), 1 + 38 * (i - 1), 14 + 10 * (i - 1),
                          QString::number(i), context.writer);
    }
}

// Row 4 is missing from kAverages and comes from `soot`, so it is written after row 14: rows do
// not reach the writer in number order.
void WriteCommon(const FlueGasState& state, DecodeContext& context, const Column& soot) {
    WriteFuel(2, u"Combustibile", state, context);
    WriteColumns(kAverages, state, context);
    WriteColumn(soot, state, context);
}

}  // namespace

DecodeResult DecodeHw3Automatic(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    // Another version is not an error: the result is Complete without any row.
    if (state.version != 1)
        return DecodeResult::Complete;
    WriteCommon(state, context, kSoot303);
    if (state.f() > 0) {
        // Here M is block f() - 1, while the HW8 decoder takes M from block f() and A from f() -
        // 1. With f() = 5, this one asks for block 4 and the other for 5, then 4.
        if (!FetchInto(state, context, M, state.f() - 1))
            return DecodeResult::LinkFailed;
        WriteSingles(state, context);
    }
    return DecodeResult::Complete;
}

DecodeResult DecodeHw8Automatic(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1 && state.version != 2)
        return DecodeResult::Complete;
    WriteCommon(state, context, kSoot403);
    WriteColumn(kReferenceO2, state, context);
    if (state.f() > 0) {
        if (!FetchInto(state, context, M, state.f()))
            return DecodeResult::LinkFailed;
        WriteSingles(state, context);
        if (!FetchInto(state, context, A, state.f() - 1))
            return DecodeResult::LinkFailed;
        // The two average rows of this table read R, yet they too are written only when f() is
        // above 0.
        WriteColumns(kNoRows403, state, context);
    }
    WriteColumns(kTail403, state, context);
    if (state.n() > 4) {
        if (!FetchInto(state, context, F, state.f() + 4))
            return DecodeResult::LinkFailed;
        // FetchInto returning true does not by itself mean that the block is there, so the flow
        // row needs this second test, although its digits come from R.
        if (state.Fetched(F))
            WriteColumn(kFlow403, state, context);
    }
    return DecodeResult::Complete;
}

}  // namespace quarin::records
