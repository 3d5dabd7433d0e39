#pragma once

#include "records/decoder_registry.h"

// The per-kind decoders the registry dispatches to.
namespace quarin::records {

DecodeResult DecodeHw3FlueGas(const DecodeInput& input, DecodeContext& context);       // 302
DecodeResult DecodeHw3Automatic(const DecodeInput& input, DecodeContext& context);     // 303
DecodeResult DecodeHw8FlueGas(const DecodeInput& input, DecodeContext& context);       // 402, 422
DecodeResult DecodeHw8TwoStage(const DecodeInput& input, DecodeContext& context);      // 421
DecodeResult DecodeHw8Automatic(const DecodeInput& input, DecodeContext& context);     // 403
DecodeResult DecodeHw8SolidFuel(const DecodeInput& input, DecodeContext& context);     // 404
DecodeResult DecodeHw8Regulation44(const DecodeInput& input, DecodeContext& context);  // 423

}  // namespace quarin::records
