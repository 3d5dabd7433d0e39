#include "base/text_helpers.h"
#include "records/decoders.h"

// Kinds 20 and 120: visual inspection, a verdict and two comment lines typed
// at the instrument.
namespace quarin::records {

DecodeResult DecodeVisualInspection(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    if (r.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    w.AddYesNo(1, u"@BEWERTUNG", true, TrimBlanks(r.Field(14, 1)));
    w.AddText(2, u"@KOMMENTAR1", true, u"", TrimBlanks(r.Field(15, 40)));
    w.AddText(3, u"@KOMMENTAR2", true, u"", TrimBlanks(r.Field(55, 40)));
    return DecodeResult::Complete;
}

}  // namespace quarin::records
