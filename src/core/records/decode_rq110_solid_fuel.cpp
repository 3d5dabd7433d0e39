#include <array>

#include "records/decoders_rq110_hw35.h"
#include "records/flue_gas_columns.h"
#include "records/unit_tables.h"

// Kind 4 of the RQ110: the solid-fuel measurement. Fuel and moisture are
// choices of the instrument's own lists, not of its fuel table.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Nr, label, unit, unit from, decimals, buffer, position, width, divisor, put, condition
constexpr Column kRows[] = {
    {3, u"@T-VL", u"°C", Fixed, 1, R, 17, 4, 10, Scaled, nullptr},
    {4, u"@T-G", u"°C", Fixed, 0, R, 21, 4, 1, Scaled, nullptr},
    {5, u"O2", u"V%", Fixed, 1, R, 25, 3, 10, Scaled, nullptr},
    {6, u"CO", u"ppm", Fixed, 0, R, 28, 5, 1, Scaled, nullptr},
    {7, u"P", u"hPa", Fixed, 2, R, 33, 5, 100, Scaled, nullptr},
    {8, u"CO2", u"V%", Fixed, 1, R, 38, 3, 10, Scaled, nullptr},
    {9, u"@QA", u"%", Fixed, 1, R, 41, 4, 10, Scaled, nullptr},
    {10, u"@ETA", u"%", Fixed, 1, R, 45, 4, 10, Scaled, nullptr},
    {11, u"CO", u"mg/Nm3", Fixed, 0, R, 49, 5, 1, Scaled, nullptr},
    {12, u"@COREF", u"mg/Nm3!", Fixed, 0, R, 54, 5, 1, Scaled, nullptr},
    {13, u"@O2REF", u"V%", Fixed, 1, R, 61, 3, 10, Scaled, nullptr},
    // The instrument counts the measuring time in seconds.
    {14, u"@MESSZEIT", u"min", Fixed, 1, R, 64, 4, 60, Scaled, nullptr},
};

constexpr std::array<QStringView, 7> kSolidFuels = {
    u"@FBRNHOLZ",       u"@FBRNPELLETS",           u"@FBRNANTHRAZIT",
    u"@FBRNSTEINKOHLE", u"@FBRNSTEINKOHLEBRIKETT", u"@FBRNSTEINKOHLENKOKS",
    u"@FBRNBRAUNKOHLE"};
constexpr std::array<QStringView, 3> kMoisture = {u"@FFTROCKEN", u"@FFMITTEL", u"@FFFEUCHT"};

// The moisture texts belong to the instrument dialog's own lists.
constexpr QStringView kMoistureWindow = u"formGer";

}  // namespace

DecodeResult DecodeRq110SolidFuel(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != 1)
        return DecodeResult::Complete;
    ValueWriter& writer = context.writer;
    const int fuel = Clamp(static_cast<int>(input.body.Integer(14, 2)), 0, 6);
    writer.AddText(1, u"@BRENNSTOFF", true, u"",
                   writer.Translate(kSolidFuels[static_cast<size_t>(fuel)]));
    const int moisture = Clamp(static_cast<int>(input.body.Integer(16, 1)), 0, 2);
    writer.AddText(
        2, u"@FEUCHTE", true, u"",
        writer.Texts().GetText(kMoistureWindow, kMoisture[static_cast<size_t>(moisture)]));
    WriteColumns(kRows, state, context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
