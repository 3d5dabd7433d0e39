/*
 * Describes the shared part of the HW35 flue-gas record as two constant tables, whose rows give
 * each value's label, unit, position, width and divisor in the record body R or in block A. The
 * spans point into these static tables and stay valid for the whole run. NoSensor and VgiPresent
 * read one-digit marks and are the conditions of the tail rows that depend on them, while
 * WriteAveraging writes its line itself.
 */
#include "records/hw35_flue_gas_columns.h"

namespace quarin::records::hw35 {
namespace {

using enum Buffer;
using enum UnitFrom;
using enum Put;

// Nr, label, unit, unit from, decimals, buffer, position, width, divisor, put, condition
constexpr Column kCombustion[] = {
    {11, u"CO2", u"V%", Fixed, 1, R, 51, 3, 10, Scaled, nullptr},
    {12, u"@QA", u"%", Fixed, 1, R, 54, 4, 10, Scaled, nullptr},
    {13, u"@ETA", u"%", Fixed, 1, R, 58, 4, 10, Scaled, nullptr},
    {14, u"@TTAU", u"°C", Fixed, 1, R, 63, 4, 10, Scaled, nullptr},
    {15, u"@LAMBDA", u"", Fixed, 2, R, 67, 4, 100, Scaled, nullptr},
    // Unlike the HW8 the HW35 sends the draught in whole pascals.
    {16, u"@Zug", u"Pa", Fixed, 0, R, 71, 6, 1, Scaled, nullptr},
    {17, u"@TKESSEL", u"°C", Fixed, 0, R, 77, 3, 1, Scaled, nullptr},
};

constexpr Column kTail[] = {
    {22, u"@OELDERIV.", u"", Fixed, 0, R, 92, 1, 1, YesNo, nullptr},
    {23, u"@VGI", u" ", Fixed, 3, R, 111, 5, 1000, Scaled, &VgiPresent},
    {24, u"CO", u"mg/kWh", Fixed, 0, A, 1, 5, 1, Scaled, nullptr},
    {25, u"NO", u"ppm", Fixed, 0, A, 7, 5, 1, Scaled, &NoSensor},
    {29, u"NOx", u"mg/kWh", Fixed, 0, A, 27, 5, 1, Scaled, &NoSensor},
};

}  // namespace

// True means the sensor is there, although the name reads like a negation. The mark sits at A 6,
// between CO (A 1 to 5) and NO (from A 7).
bool NoSensor(const FlueGasState& state) {
    return state.Text(A).Integer(6, 1) == 1;
}

bool VgiPresent(const FlueGasState& state) {
    return state.input.body.Integer(119, 1) == 1;
}

bool EtPresent(const FlueGasState& state) {
    return state.input.body.Integer(94, 1) == 1;
}

std::span<const Column> CombustionRows() {
    return kCombustion;
}

std::span<const Column> TailRows() {
    return kTail;
}

void WriteAveraging(const FlueGasState& state, DecodeContext& context, QStringView value,
                    QStringView unit) {
    if (state.input.body.Integer(93, 1) > 0)
        context.writer.AddText(1, u"@MITTELWERTMESSUNG", true, unit, value.toString());
}

}  // namespace quarin::records::hw35
