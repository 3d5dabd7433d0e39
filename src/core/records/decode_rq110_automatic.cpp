#include "records/air_ratio.h"
#include "records/decoders_rq110_hw35.h"
#include "records/flue_gas_columns.h"

// Kind 3 of the RQ110: the Italian automatic three-point measurement with
// fixed Italian labels. The record holds the header values and single
// measurements 1 and 2; block s (R 14/3, the number itself) holds
// measurement 3 and the average. Every single measurement gets an air ratio
// derived from its own O2.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Nr, label, unit, unit from, decimals, buffer, position, width, divisor, put, condition
constexpr Column kHeader[] = {
    {2, u"P Caldaia", u"kW", Fixed, 0, R, 19, 3, 1, Scaled, nullptr},
    {3, u"T Caldaia", u"°C", Fixed, 0, R, 22, 3, 1, Scaled, nullptr},
    {4, u"Nerofumo", u"", Fixed, 1, R, 25, 2, 10, Scaled, nullptr},
    {5, u"Misure", u"", Fixed, 0, R, 27, 1, 1, Scaled, nullptr},
    {6, u"Attendere", u"", Fixed, 0, R, 28, 1, 1, Scaled, nullptr},
};

// One single measurement of 43 characters; the labels end with its number
// or "AV".
constexpr SingleField kSingle[] = {
    {0, u"TG  ", u"°C", 1, 0, 4, 10},  {1, u"T amb.", u"°C", 1, 4, 4, 10},
    {2, u"O2  ", u"V%", 1, 8, 3, 10},  {3, u"CO  ", u"ppm", 0, 11, 5, 1},
    {4, u"NO  ", u"ppm", 0, 16, 4, 1}, {5, u"P   ", u"hPa", 2, 20, 5, 100},
    {6, u"Rend.", u"%", 1, 25, 5, 10}, {7, u"Perdita ", u"%", 1, 30, 5, 10},
    {8, u"CO2 ", u"V%", 1, 35, 3, 10}, {9, u"CO-0 ", u"ppm", 0, 38, 5, 1},
};
constexpr int kAirRatioOffset = 10;
constexpr int kO2Offset = 8;

// The largest block number the instrument hands out for this kind.
constexpr int kLastBlock = 213;

void WriteSingle(const RecordText& text, int p, int firstNr, const QString& suffix,
                 const QString& airRatioLabel, DecodeContext& context) {
    WriteSingleFields(kSingle, text, p, firstNr, suffix, context.writer);
    WriteAirRatio(firstNr + kAirRatioOffset, airRatioLabel, text.Field(p + kO2Offset, 3),
                  context.writer);
}

void WriteNumbered(const RecordText& text, int p, int firstNr, int i, DecodeContext& context) {
    const QString suffix = QString::number(i);
    WriteSingle(text, p, firstNr, suffix, QStringLiteral("Ind.aria ") + suffix, context);
}

}  // namespace

DecodeResult DecodeRq110Automatic(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1)
        return DecodeResult::Complete;
    const int s = static_cast<int>(input.body.Integer(14, 3));
    if (input.body.IsBlank(16, 1) || s > kLastBlock)
        return DecodeResult::Complete;

    WriteFuel(1, u"Combustibile", state, context);
    WriteColumns(kHeader, state, context);
    WriteNumbered(input.body, 29, 7, 1, context);
    WriteNumbered(input.body, 72, 18, 2, context);
    if (!FetchInto(state, context, M, s))
        return DecodeResult::LinkFailed;
    if (!state.Fetched(M))
        return DecodeResult::Complete;
    const RecordText& block = state.Text(M);
    WriteNumbered(block, 1, 29, 3, context);
    // The average row of the air ratio keeps the stem alone.
    WriteSingle(block, 44, 40, QStringLiteral("AV"), QStringLiteral("Ind.aria "), context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
