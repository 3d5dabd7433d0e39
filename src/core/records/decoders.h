/*
 * Declares decoders whose signature matches DecoderFunction exactly, so the registry table can
 * hold their addresses without an adapter. The numbers behind the declarations are only notes;
 * which kind reaches which function is decided by the table in decoder_registry.cpp, and both need
 * changing together.
 */
#pragma once

#include "records/decoder_registry.h"

// The per-kind decoders the registry dispatches to.
namespace quarin::records {

DecodeResult DecodeHw3FlueGas(const DecodeInput& input, DecodeContext& context);       // 302
DecodeResult DecodeHw3Automatic(const DecodeInput& input, DecodeContext& context);     // 303
// Serves two kinds but receives no kind number, so it cannot tell 402 from 422 by an argument.
DecodeResult DecodeHw8FlueGas(const DecodeInput& input, DecodeContext& context);       // 402, 422
DecodeResult DecodeHw8TwoStage(const DecodeInput& input, DecodeContext& context);      // 421
DecodeResult DecodeHw8Automatic(const DecodeInput& input, DecodeContext& context);     // 403
DecodeResult DecodeHw8SolidFuel(const DecodeInput& input, DecodeContext& context);     // 404
DecodeResult DecodeHw8Regulation44(const DecodeInput& input, DecodeContext& context);  // 423

DecodeResult DecodeDraughtRq110(const DecodeInput& input, DecodeContext& context);      // 9
DecodeResult DecodeDraughtTd6(const DecodeInput& input, DecodeContext& context);        // 104
// The span stands for the five codes 218, 318, 418, 518 and 618, not for the numbers between them.
DecodeResult DecodeDraught(const DecodeInput& input, DecodeContext& context);           // 218-618
DecodeResult DecodeCoAmbientRq110(const DecodeInput& input, DecodeContext& context);    // 10
// Registered for 310, 410 and 610; the table has no entry for 510.
DecodeResult DecodeCoAmbient(const DecodeInput& input, DecodeContext& context);         // 310-610
DecodeResult DecodeBurnerLmo(const DecodeInput& input, DecodeContext& context);         // 11
DecodeResult DecodeBurnerLmg(const DecodeInput& input, DecodeContext& context);         // 12
DecodeResult DecodeBurnerHoneywell(const DecodeInput& input, DecodeContext& context);   // 13
DecodeResult DecodeHeatingCheck(const DecodeInput& input, DecodeContext& context);      // 15
DecodeResult DecodeHeatingCheckDin(const DecodeInput& input, DecodeContext& context);   // 415
DecodeResult DecodeFlow(const DecodeInput& input, DecodeContext& context);              // 19
DecodeResult DecodeVisualInspection(const DecodeInput& input, DecodeContext& context);  // 20, 120
// Here x14 stands for 214, 314, 414, 514 and 614.
DecodeResult DecodeChecklist(const DecodeInput& input, DecodeContext& context);  // 21, x14, 118
DecodeResult DecodeQuantityDiagram(const DecodeInput& input, DecodeContext& context);  // 420

}  // namespace quarin::records
