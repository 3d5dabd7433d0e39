/*
 * Declares the functions that decode one record from a DecodeInput with the help of a
 * DecodeContext and report a DecodeResult. Two signatures occur: some take just input and context,
 * others take the kind as a leading argument. ForKind turns the second form into the first, so
 * both can be held as the same type of plain function pointer.
 */
#pragma once

#include "records/decoder_registry.h"

// The decoders of the pressure, tightness, load and leak tests. Decoders that
// serve several kinds with different tables take the kind first; `ForKind`
// binds it for the registry.
namespace quarin::records {

DecodeResult DecodeTd6HoldTest(int kind, const DecodeInput& input,
                               DecodeContext& context);  // 108-117, 123, 125-129
DecodeResult DecodeTd6PressureMeasurement(int kind, const DecodeInput& input,
                                          DecodeContext& context);  // 101, 102, 103, 106
DecodeResult DecodeTd6TwoSensorPressure(const DecodeInput& input, DecodeContext& context);  // 121
DecodeResult DecodeRegulatorTest(const DecodeInput& input, DecodeContext& context);         // 105
// Kinds 110 and 128 also stand beside DecodeTd6HoldTest, so the number alone does not tell which
// decoder runs; the function bound to it does.
DecodeResult DecodeUsabilityTest(int kind, const DecodeInput& input,
                                 DecodeContext& context);  // 110, 128
DecodeResult DecodeCompensatedPressureTest(const DecodeInput& input,
                                           DecodeContext& context);                    // 119
DecodeResult DecodePressureMonitor(const DecodeInput& input, DecodeContext& context);  // 122
DecodeResult DecodeRq110PressureMeasurement(int kind, const DecodeInput& input,
                                            DecodeContext& context);                        // 7, 8
DecodeResult DecodeRq110TightnessTest(const DecodeInput& input, DecodeContext& context);    // 16
DecodeResult DecodeRq110LeakMeasurement(const DecodeInput& input, DecodeContext& context);  // 17
DecodeResult DecodeRq110UnderpressureTest(const DecodeInput& input,
                                          DecodeContext& context);  // 14
DecodeResult DecodeHw8UnderpressureTest(const DecodeInput& input,
                                        DecodeContext& context);  // 409
DecodeResult DecodePressureCurve(int kind, const DecodeInput& input,
                                 DecodeContext& context);  // 201, 301, 401, 501, 601
DecodeResult DecodeNominalPressureTest(int kind, const DecodeInput& input,
                                       DecodeContext& context);  // 202-215, 412, 502-515
DecodeResult DecodeLeakMeasurement(int kind, const DecodeInput& input,
                                   DecodeContext& context);  // 217, 317, 417, 517, 617

using KindDecoderFunction = DecodeResult (*)(int kind, const DecodeInput& input,
                                             DecodeContext& context);

// Kind and Decode are template arguments, so each pair becomes a function of its own with nothing
// to capture. ForKind<7, DecodeRq110PressureMeasurement> calls that decoder with kind 7. The kind
// is passed on unchecked, and Decode has to match KindDecoderFunction exactly.
template <int Kind, KindDecoderFunction Decode>
DecodeResult ForKind(const DecodeInput& input, DecodeContext& context) {
    return Decode(Kind, input, context);
}

}  // namespace quarin::records
