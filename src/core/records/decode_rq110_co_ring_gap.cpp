#include "records/decoders_rq110_hw35.h"
#include "records/flue_gas_columns.h"

// Kinds 5 (CO measurement) and 6 (ring-gap measurement of the combustion
// air) of the RQ110. The ring-gap record grew from one value in version 1 to
// four in the later versions.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Nr, label, unit, unit from, decimals, buffer, position, width, divisor, put, condition
constexpr Column kCo[] = {
    {1, u"O2", u"V%", Fixed, 1, R, 14, 3, 10, Scaled, nullptr},
    {2, u"CO", u"ppm", Fixed, 0, R, 17, 5, 1, Scaled, nullptr},
    {3, u"CO-0", u"ppm", Fixed, 0, R, 22, 5, 1, Scaled, nullptr},
};

constexpr Column kRingGapV1[] = {
    {1, u"O2", u"V%", Fixed, 1, R, 14, 3, 10, Scaled, nullptr},
};

// The O2 difference and the CO of the combustion air both carry number 2.
constexpr Column kRingGap[] = {
    {1, u"@O2-VL", u"V%", Fixed, 1, R, 14, 3, 10, Scaled, nullptr},
    {2, u"@O2-DIFF", u"V%", Fixed, 1, R, 17, 3, 10, Scaled, nullptr},
    {2, u"@CO-VL", u"ppm", Fixed, 0, R, 20, 4, 1, Scaled, nullptr},
    {3, u"@P-RING", u"hPa", Fixed, 2, R, 24, 5, 100, Scaled, nullptr},
};

}  // namespace

DecodeResult DecodeRq110Co(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version == 1)
        WriteColumns(kCo, state, context);
    return DecodeResult::Complete;
}

DecodeResult DecodeRq110RingGap(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version == 1)
        WriteColumns(kRingGapV1, state, context);
    else if (state.version > 1)
        WriteColumns(kRingGap, state, context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
