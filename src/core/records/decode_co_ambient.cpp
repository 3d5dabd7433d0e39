#include "records/decoders.h"

// CO in the ambient air: one reading in ppm. The RQ110 sends whole ppm, the
// later families tenths in a wider field (stored as whole ppm).
namespace quarin::records {

DecodeResult DecodeCoAmbientRq110(const DecodeInput& input, DecodeContext& context) {
    if (input.body.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    context.writer.AddScaledField(1, u"@CORAUM", true, u"ppm", 0, 1, input.body.Field(14, 4));
    return DecodeResult::Complete;
}

DecodeResult DecodeCoAmbient(const DecodeInput& input, DecodeContext& context) {
    if (input.body.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    context.writer.AddScaledField(1, u"@CORAUM", true, u"ppm", 0, 10, input.body.Field(14, 6));
    return DecodeResult::Complete;
}

}  // namespace quarin::records
