/*
 * Maps the kind code of a record to the function that decodes it and runs that function.
 * DecodeMeasurement is the entry point: it names the measurement, asks the lookup it was given for
 * a decoder and hands input and context on to it. FindDecoder is the default lookup and scans the
 * constant table here; DecodedKinds lists the codes of the same table. Nothing here changes after
 * compilation, so the rows a decoder writes through the context are the only lasting effect
 * besides the name.
 */
#include "records/decoder_registry.h"

#include "records/decoders.h"
#include "records/decoders_rq110_hw35.h"
#include "records/kind_table.h"
#include "records/pressure_decoders.h"

namespace quarin::records {
namespace {

// One table line. FindDecoder returns `decode` as it stands and uses nullptr for "no decoder", so
// an entry with a null function would look the same as a kind that is not in the table.
struct DecoderEntry {
    int kind;
    DecoderFunction decode;
};

// DecoderFunction has no kind parameter. Decoders that take the kind as their first argument, such
// as DecodeUsabilityTest, are therefore wrapped in ForKind, which supplies the number as a
// template argument; the others are entered directly. In a wrapped line the number stands twice
// and the compiler does not compare the two: {110, &ForKind<128, ...>} would build, but would read
// the unit digit of old 110 records that are meant to count as mbar.
constexpr DecoderEntry kDecoders[] = {
    // RQ110 pressure kinds
    {7, &ForKind<7, &DecodeRq110PressureMeasurement>},
    {8, &ForKind<8, &DecodeRq110PressureMeasurement>},
    {14, &DecodeRq110UnderpressureTest},
    {16, &DecodeRq110TightnessTest},
    {17, &DecodeRq110LeakMeasurement},
    // TD6/TD4 pressure and tightness tests
    {101, &ForKind<101, &DecodeTd6PressureMeasurement>},
    {102, &ForKind<102, &DecodeTd6PressureMeasurement>},
    {103, &ForKind<103, &DecodeTd6PressureMeasurement>},
    {106, &ForKind<106, &DecodeTd6PressureMeasurement>},
    {105, &DecodeRegulatorTest},
    {108, &ForKind<108, &DecodeTd6HoldTest>},
    {109, &ForKind<109, &DecodeTd6HoldTest>},
    {112, &ForKind<112, &DecodeTd6HoldTest>},
    {113, &ForKind<113, &DecodeTd6HoldTest>},
    {114, &ForKind<114, &DecodeTd6HoldTest>},
    {115, &ForKind<115, &DecodeTd6HoldTest>},
    {116, &ForKind<116, &DecodeTd6HoldTest>},
    {117, &ForKind<117, &DecodeTd6HoldTest>},
    {123, &ForKind<123, &DecodeTd6HoldTest>},
    {125, &ForKind<125, &DecodeTd6HoldTest>},
    {126, &ForKind<126, &DecodeTd6HoldTest>},
    {127, &ForKind<127, &DecodeTd6HoldTest>},
    {129, &ForKind<129, &DecodeTd6HoldTest>},
    {110, &ForKind<110, &DecodeUsabilityTest>},
    {128, &ForKind<128, &DecodeUsabilityTest>},
    {119, &DecodeCompensatedPressureTest},
    {121, &DecodeTd6TwoSensorPressure},
    {122, &DecodePressureMonitor},
    // Pressure curves, pressure tests and leak measurements
    {201, &ForKind<201, &DecodePressureCurve>},
    {301, &ForKind<301, &DecodePressureCurve>},
    {401, &ForKind<401, &DecodePressureCurve>},
    {501, &ForKind<501, &DecodePressureCurve>},
    {601, &ForKind<601, &DecodePressureCurve>},
    {202, &ForKind<202, &DecodeNominalPressureTest>},
    {203, &ForKind<203, &DecodeNominalPressureTest>},
    {204, &ForKind<204, &DecodeNominalPressureTest>},
    {205, &ForKind<205, &DecodeNominalPressureTest>},
    {206, &ForKind<206, &DecodeNominalPressureTest>},
    {207, &ForKind<207, &DecodeNominalPressureTest>},
    {208, &ForKind<208, &DecodeNominalPressureTest>},
    {209, &ForKind<209, &DecodeNominalPressureTest>},
    {210, &ForKind<210, &DecodeNominalPressureTest>},
    {211, &ForKind<211, &DecodeNominalPressureTest>},
    {212, &ForKind<212, &DecodeNominalPressureTest>},
    {213, &ForKind<213, &DecodeNominalPressureTest>},
    {215, &ForKind<215, &DecodeNominalPressureTest>},
    {412, &ForKind<412, &DecodeNominalPressureTest>},
    {502, &ForKind<502, &DecodeNominalPressureTest>},
    {503, &ForKind<503, &DecodeNominalPressureTest>},
    {504, &ForKind<504, &DecodeNominalPressureTest>},
    {505, &ForKind<505, &DecodeNominalPressureTest>},
    {506, &ForKind<506, &DecodeNominalPressureTest>},
    {507, &ForKind<507, &DecodeNominalPressureTest>},
    {508, &ForKind<508, &DecodeNominalPressureTest>},
    {509, &ForKind<509, &DecodeNominalPressureTest>},
    {510, &ForKind<510, &DecodeNominalPressureTest>},
    {511, &ForKind<511, &DecodeNominalPressureTest>},
    {512, &ForKind<512, &DecodeNominalPressureTest>},
    {513, &ForKind<513, &DecodeNominalPressureTest>},
    {515, &ForKind<515, &DecodeNominalPressureTest>},
    {409, &DecodeHw8UnderpressureTest},
    {217, &ForKind<217, &DecodeLeakMeasurement>},
    {317, &ForKind<317, &DecodeLeakMeasurement>},
    {417, &ForKind<417, &DecodeLeakMeasurement>},
    {517, &ForKind<517, &DecodeLeakMeasurement>},
    {617, &ForKind<617, &DecodeLeakMeasurement>},
    // Flue gas
    {302, &DecodeHw3FlueGas},
    {303, &DecodeHw3Automatic},
    {402, &DecodeHw8FlueGas},
    {403, &DecodeHw8Automatic},
    {404, &DecodeHw8SolidFuel},
    {421, &DecodeHw8TwoStage},
    {422, &DecodeHw8FlueGas},
    {423, &DecodeHw8Regulation44},
    // Draught, CO ambient, burner diagnosis, heating checks, flow, visual
    // inspection, checklists, quantity diagram.
    {9, &DecodeDraughtRq110},
    {104, &DecodeDraughtTd6},
    {218, &DecodeDraught},
    {318, &DecodeDraught},
    {418, &DecodeDraught},
    {518, &DecodeDraught},
    {618, &DecodeDraught},
    {10, &DecodeCoAmbientRq110},
    {310, &DecodeCoAmbient},
    {410, &DecodeCoAmbient},
    {610, &DecodeCoAmbient},
    {11, &DecodeBurnerLmo},
    {12, &DecodeBurnerLmg},
    {13, &DecodeBurnerHoneywell},
    {15, &DecodeHeatingCheck},
    {415, &DecodeHeatingCheckDin},
    {19, &DecodeFlow},
    {20, &DecodeVisualInspection},
    {120, &DecodeVisualInspection},
    {21, &DecodeChecklist},
    {118, &DecodeChecklist},
    {214, &DecodeChecklist},
    {314, &DecodeChecklist},
    {414, &DecodeChecklist},
    {514, &DecodeChecklist},
    {614, &DecodeChecklist},
    {420, &DecodeQuantityDiagram},
    {1, &DecodeRq110Regulation},
    {2, &DecodeRq110FlueGas},
    {3, &DecodeRq110Automatic},
    {4, &DecodeRq110SolidFuel},
    {5, &DecodeRq110Co},
    {6, &DecodeRq110RingGap},
    {302, &DecodeHw3FlueGas},
    {303, &DecodeHw3Automatic},
    {402, &DecodeHw8FlueGas},
    {403, &DecodeHw8Automatic},
    {404, &DecodeHw8SolidFuel},
    {421, &DecodeHw8TwoStage},
    {422, &DecodeHw8FlueGas},
    {423, &DecodeHw8Regulation44},
    {602, &DecodeHw35FlueGas},
    {603, &DecodeHw35ThreePoint},
    {604, &DecodeHw35SolidFuel},
};

}  // namespace

// Returns the first entry with this kind. The table is grouped by subject and not sorted (106
// stands before 105, 129 before 110), so a binary search would miss entries.
DecoderFunction FindDecoder(int kind) {
    for (const DecoderEntry& entry : kDecoders) {
        if (entry.kind == kind)
            return entry.decode;
    }
    return nullptr;
}

// Gives one number per table entry in a new vector that belongs to the caller. The order is that
// of the groups, beginning 7, 8, 14, so a caller that needs ascending codes has to sort them.
std::vector<int> DecodedKinds() {
    std::vector<int> kinds;
    for (const DecoderEntry& entry : kDecoders)
        kinds.push_back(entry.kind);
    return kinds;
}

// `findDecoder` is called without a check and must not be null; it is its result that may be null.
// The decoder's own result is passed through unchanged, so on LinkFailed the caller has to discard
// the measurement, including the name and the rows written before the failure.
DecodeResult DecodeMeasurement(int kind, const DecodeInput& input, DecodeContext& context,
                               DecoderLookup findDecoder) {
    // The name is set before the lookup so that a kind without a decoder still gets it. Behind the
    // null check below, such measurements would stay unnamed.
    context.writer.Measurement().row.Bezeichnung = KindName(kind, context.writer.Texts());
    const DecoderFunction decode = findDecoder(kind);
    if (decode == nullptr)
        return DecodeResult::Complete;
    // Having no decoder counts as Complete above, because no block exchange has failed and the
    // measurement row is to be kept.
    return decode(input, context);
}

}  // namespace quarin::records
