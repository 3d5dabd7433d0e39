#include "records/decoder_registry.h"

#include "records/decoders.h"
#include "records/kind_table.h"

namespace quarin::records {
namespace {

struct DecoderEntry {
    int kind;
    DecoderFunction decode;
};

constexpr DecoderEntry kDecoders[] = {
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
};

}  // namespace

DecoderFunction FindDecoder(int kind) {
    for (const DecoderEntry& entry : kDecoders) {
        if (entry.kind == kind)
            return entry.decode;
    }
    return nullptr;
}

std::vector<int> DecodedKinds() {
    std::vector<int> kinds;
    for (const DecoderEntry& entry : kDecoders)
        kinds.push_back(entry.kind);
    return kinds;
}

DecodeResult DecodeMeasurement(int kind, const DecodeInput& input, DecodeContext& context,
                               DecoderLookup findDecoder) {
    context.writer.Measurement().row.Bezeichnung = KindName(kind, context.writer.Texts());
    const DecoderFunction decode = findDecoder(kind);
    if (decode == nullptr)
        return DecodeResult::Complete;
    return decode(input, context);
}

}  // namespace quarin::records
