#include "records/decoders.h"

// Draught measurement of the Italian regulations ("Misura Tiraggio"): outside
// temperature, mean and corrected draught and the instrument's verdict. The
// RQ110 (kind 9) has its fields three columns further right; the RQ110 and
// TD6 families code the verdict 1 = not OK, the later families 1 = OK.
namespace quarin::records {
namespace {

struct DraughtLayout {
    int temperature;  // R x/4, whole degrees
    int mean;         // R x/6, tenths of a pascal
    int corrected;    // R x/6, tenths of a pascal
    int result;       // R x/1, verdict digit
    bool oneMeansOk;
};

// Position of each field by family.
constexpr DraughtLayout kRq110{17, 21, 27, 34, false};
constexpr DraughtLayout kTd6{14, 18, 24, 34, false};
constexpr DraughtLayout kLaterFamilies{14, 18, 24, 31, true};

// The verdict text, stored as it stands; an unknown digit gives no row.
QString VerdictText(std::int64_t digit, bool oneMeansOk) {
    switch (digit) {
        case 0:
            return QStringLiteral("-");
        case 1:
            return oneMeansOk ? QStringLiteral("OK") : QStringLiteral("Non OK");
        case 2:
            return oneMeansOk ? QStringLiteral("Non OK") : QStringLiteral("OK");
        default:
            return QString();
    }
}

DecodeResult DecodeWith(const DraughtLayout& at, const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    if (r.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    w.AddScaledField(1, u"Temp. esterna", true, u"°C", 0, 1, r.Field(at.temperature, 4));
    w.AddScaledField(2, u"Tir. medio", true, u"Pa", 1, 10, r.Field(at.mean, 6));
    w.AddScaledField(3, u"Tir. corr.", true, u"Pa", 1, 10, r.Field(at.corrected, 6));
    const QString verdict = VerdictText(r.Integer(at.result, 1), at.oneMeansOk);
    if (!verdict.isEmpty())
        w.AddText(4, u"Risultato", true, u"", verdict);
    return DecodeResult::Complete;
}

}  // namespace

DecodeResult DecodeDraughtRq110(const DecodeInput& input, DecodeContext& context) {
    return DecodeWith(kRq110, input, context);
}

DecodeResult DecodeDraughtTd6(const DecodeInput& input, DecodeContext& context) {
    return DecodeWith(kTd6, input, context);
}

DecodeResult DecodeDraught(const DecodeInput& input, DecodeContext& context) {
    return DecodeWith(kLaterFamilies, input, context);
}

}  // namespace quarin::records
