#include "base/text_helpers.h"
#include "records/decoders_rq110_hw35.h"
#include "records/hw35_flue_gas_columns.h"

// Kind 603 of the HW35, record format version 2: a flue-gas measurement
// with three single measurements. Blocks A = f-1, B = f and C = f+1: block A
// as for kind 602, B holds single measurements 1 and 2, C measurement 3 and
// the three measuring times.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Nr, label, unit, unit from, decimals, buffer, position, width, divisor, put, condition
constexpr Column kRows[] = {
    {3, u"@PKESSEL", u"kW", Fixed, 0, R, 107, 4, 1, Scaled, nullptr},
    {4, u"@T-G", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {5, u"@T-VL", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {6, u"O2", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {7, u"@BFLUSS", u"", FlowA, 1, R, 104, 4, 10, Scaled, nullptr},
    {8, u"CO", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {9, u"CO_0%", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {18, u"@RUSSZ", u"", Fixed, 1, R, 80, 3, 10, Scaled, nullptr},
    {27, u"NOx_3%", u"ppm", Fixed, 0, A, 17, 5, 1, Scaled, &hw35::NoSensor},
    {30, u"ET", u"%", Fixed, 1, A, 43, 4, 10, Scaled, &hw35::EtPresent},
};

// One single measurement of 57 characters: Nr as the offset from its first
// number, positions counted from its start (1).
constexpr Column kSingle[] = {
    {0, u"@T-G", u"°C", Fixed, 1, B, 1, 5, 10, Scaled, nullptr},
    {1, u"O2", u"V%", Fixed, 1, B, 6, 3, 10, Scaled, nullptr},
    {2, u"CO", u"ppm", Fixed, 0, B, 9, 5, 1, Scaled, nullptr},
    {3, u"CO_0%", u"ppm", Fixed, 0, B, 14, 5, 1, Scaled, nullptr},
    {4, u"CO2", u"V%", Fixed, 1, B, 19, 3, 10, Scaled, nullptr},
    {5, u"@QA", u"%", Fixed, 1, B, 22, 4, 10, Scaled, nullptr},
    {6, u"@ETA", u"%", Fixed, 1, B, 26, 4, 10, Scaled, nullptr},
    {7, u"@LAMBDA", u"", Fixed, 2, B, 30, 4, 100, Scaled, nullptr},
    {8, u"@TTAU", u"°C", Fixed, 1, B, 39, 4, 10, Scaled, nullptr},
    {9, u"NO", u"ppm", Fixed, 0, B, 43, 5, 1, Scaled, &hw35::NoSensor},
    {10, u"NOx", u"mg/kWh", Fixed, 0, B, 48, 5, 1, Scaled, &hw35::NoSensor},
};

struct SinglePlace {
    int firstNr;
    Buffer buffer;
    int start;
};
constexpr SinglePlace kSingles[] = {{32, B, 1}, {44, B, 58}, {56, C, 1}};

// Measuring times of the three single measurements, in seconds (C 58/6 ...).
constexpr int kTimePositions[] = {58, 64, 70};
constexpr QStringView kTimeLabels[] = {u"MESST1", u"MESST2", u"MESST3"};

constexpr int kVersion = 2;

void WriteSingles(const FlueGasState& state, DecodeContext& context) {
    for (const SinglePlace& place : kSingles) {
        for (Column column : kSingle) {
            column.nr += place.firstNr;
            column.buffer = place.buffer;
            column.position += place.start - 1;
            WriteColumn(column, state, context);
        }
    }
}

// Hours without padding, then the minutes.
QString HoursMinutes(std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    return QString::number(seconds / 3600) + u':' + ZeroPad((seconds % 3600) / 60, 2);
}

void WriteTimes(const FlueGasState& state, DecodeContext& context) {
    for (size_t i = 0; i < std::size(kTimePositions); ++i) {
        const std::int64_t seconds = state.Text(C).Integer(kTimePositions[i], 6);
        context.writer.AddText(70 + static_cast<int>(i), kTimeLabels[i], true, u"",
                               HoursMinutes(seconds));
    }
}

}  // namespace

DecodeResult DecodeHw35ThreePoint(const DecodeInput& input, DecodeContext& context) {
    FlueGasState state(input);
    if (state.version != kVersion)
        return DecodeResult::Complete;
    if (state.f() >= 1) {
        for (const auto& [buffer, number] :
             {std::pair{A, state.f() - 1}, std::pair{B, state.f()}, std::pair{C, state.f() + 1}}) {
            if (!FetchInto(state, context, buffer, number))
                return DecodeResult::LinkFailed;
        }
    }
    hw35::WriteAveraging(state, context, u"30", u"s");
    WriteFuelWithWood(2, u"@BRENNSTOFF", state, context);
    WriteColumns(kRows, state, context);
    WriteColumns(hw35::CombustionRows(), state, context);
    WriteColumns(hw35::TailRows(), state, context);
    WriteSingles(state, context);
    WriteTimes(state, context);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
