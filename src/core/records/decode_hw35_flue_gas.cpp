/*
 * Turns two kinds of flue-gas record into value rows by way of column tables, whose lines pair a
 * row number and label with the place the value is cut from. One shared routine checks the
 * version, fetches block A and then writes the averaging time, the fuel and the tables in turn.
 * The two public decoders hand it only what differs: their own table and the averaging time. Block
 * A has to be in the state before the tables run, since some of their rows read it.
 */
#include "records/decoders_rq110_hw35.h"
#include "records/hw35_flue_gas_columns.h"

// Kinds 602 (flue-gas measurement) and 604 (solid-fuel measurement) of the
// HW35, record format version 2. Block A = f-1 when f > 0.
namespace quarin::records {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Nr, label, unit, unit from, decimals, buffer, position, width, divisor, put, condition
constexpr Column kFlueGas[] = {
    {4, u"@T-VL", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {5, u"@O2-VL", u"V%", Fixed, 1, R, 25, 3, 10, Scaled, nullptr},
    {6, u"@T-G", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {7, u"O2", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {8, u"CO", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {9, u"CO_0%", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {10, u"CO", u"mg/Nm3", Fixed, 1, R, 46, 5, 10, Scaled, nullptr},
    {31, u"U-qA", u"%", Fixed, 0, A, 37, 5, 1, Scaled, nullptr},
};

// The solid-fuel record adds moisture and boiler output before the flue-gas
// values, so their numbers move up by one and CO in mg/Nm3 is left out.
constexpr Column kSolidFuel[] = {
    {3, u"@BFEUCHTE", u"%", Fixed, 0, R, 117, 2, 1, Scaled, &BurnsWood},
    {4, u"@PKESSEL", u"kW", Fixed, 0, R, 107, 4, 1, Scaled, nullptr},
    {5, u"@T-VL", u"°C", Fixed, 1, R, 21, 4, 10, Scaled, nullptr},
    {6, u"@O2-VL", u"V%", Fixed, 1, R, 25, 3, 10, Scaled, nullptr},
    {7, u"@T-G", u"°C", Fixed, 1, R, 28, 5, 10, Scaled, nullptr},
    {8, u"O2", u"V%", Fixed, 1, R, 33, 3, 10, Scaled, nullptr},
    {9, u"CO", u"ppm", Fixed, 0, R, 36, 5, 1, Scaled, nullptr},
    {10, u"CO_0%", u"ppm", Fixed, 0, R, 41, 5, 1, Scaled, nullptr},
    {26, u"NO_0%", u"ppm", Fixed, 0, A, 12, 5, 1, Scaled, &hw35::NoSensor},
    {30, u"@BFLUSS", u"", FlowA, 1, R, 104, 4, 10, Scaled, nullptr},
    {31, u"ET", u"%", Fixed, 1, A, 43, 4, 10, Scaled, &hw35::EtPresent},
};

// Both kinds write these rows, so neither kind's own table may use numbers 18 to 21. A field of
// "015" becomes 1.5.
constexpr Column kSoot[] = {
    {18, u"@RUSSZ.1", u"", Fixed, 1, R, 80, 3, 10, Scaled, nullptr},
    {19, u"@RUSSZ.2", u"", Fixed, 1, R, 83, 3, 10, Scaled, nullptr},
    {20, u"@RUSSZ.3", u"", Fixed, 1, R, 86, 3, 10, Scaled, nullptr},
    {21, u"@RUSSZ.MW", u"", Fixed, 1, R, 89, 3, 10, Scaled, nullptr},
};

constexpr int kVersion = 2;

// The fetch comes before the first write, so a wrong version or a failed link leaves no rows
// behind.
DecodeResult Decode(const DecodeInput& input, DecodeContext& context, std::span<const Column> own,
                    QStringView averaging, QStringView unit) {
    FlueGasState state(input);
    if (state.version != kVersion)
        return DecodeResult::Complete;
    // With f() = 12 this fetches block 11. With f() = 0 there is no block to fetch and decoding
    // goes on with the record alone.
    if (state.f() > 0 && !FetchInto(state, context, A, state.f() - 1))
        return DecodeResult::LinkFailed;
    hw35::WriteAveraging(state, context, averaging, unit);
    WriteFuelWithWood(2, u"@BRENNSTOFF", state, context);
    WriteColumns(own, state, context);
    WriteColumns(hw35::CombustionRows(), state, context);
    WriteColumns(kSoot, state, context);
    WriteColumns(hw35::TailRows(), state, context);
    return DecodeResult::Complete;
}

}  // namespace

// Row 31 is U-qA here but ET for the solid-fuel kind, so its meaning depends on the kind.
DecodeResult DecodeHw35FlueGas(const DecodeInput& input, DecodeContext& context) {
    return Decode(input, context, kFlueGas, u"30", u"s");
}

// The averaging time is given in minutes here, not seconds.
DecodeResult DecodeHw35SolidFuel(const DecodeInput& input, DecodeContext& context) {
    return Decode(input, context, kSolidFuel, u"15", u"min");
}

}  // namespace quarin::records
