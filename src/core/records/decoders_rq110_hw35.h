/*
 * Declares the decoders for kinds 1 to 6 and 602 to 604 with the signature of DecoderFunction, so
 * that the registry can enter them directly. Each serves a single kind and so needs no kind
 * number.
 */
#pragma once

#include "records/decoder_registry.h"

// The flue-gas decoders of the RQ110 and HW35 families.
namespace quarin::records {

DecodeResult DecodeRq110Regulation(const DecodeInput& input, DecodeContext& context);  // 1
DecodeResult DecodeRq110FlueGas(const DecodeInput& input, DecodeContext& context);     // 2
DecodeResult DecodeRq110Automatic(const DecodeInput& input, DecodeContext& context);   // 3
DecodeResult DecodeRq110SolidFuel(const DecodeInput& input, DecodeContext& context);   // 4
DecodeResult DecodeRq110Co(const DecodeInput& input, DecodeContext& context);          // 5
DecodeResult DecodeRq110RingGap(const DecodeInput& input, DecodeContext& context);     // 6
// Other 6xx kinds, such as 610 and 617, go to decoders shared with further kinds.
DecodeResult DecodeHw35FlueGas(const DecodeInput& input, DecodeContext& context);      // 602
DecodeResult DecodeHw35ThreePoint(const DecodeInput& input, DecodeContext& context);   // 603
DecodeResult DecodeHw35SolidFuel(const DecodeInput& input, DecodeContext& context);    // 604

}  // namespace quarin::records
