#include "base/text_helpers.h"
#include "records/decoders.h"

// Kind 19: flow velocity at up to 60 points of a duct cross-section. The
// record holds the first 30 single values, the data block s the next 30.
// Version 2 added the gas temperature in front, shifting the rest by three.
namespace quarin::records {
namespace {

constexpr int kValuesInRecord = 30;
constexpr int kValuesInBlock = 30;
// Higher block numbers lie outside the instrument's flow memory: such a
// record is damaged and keeps only its header rows.
constexpr int kLastFlowBlock = 213;

QString SingleLabel(int number) {
    return QStringLiteral("v") + ZeroPad(number, 2);
}

}  // namespace

DecodeResult DecodeFlow(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    const std::int64_t version = r.Integer(3, 1);
    if (version != 1 && version != 2)
        return DecodeResult::Complete;
    const int shift = version == 2 ? 3 : 0;
    ValueWriter& w = context.writer;
    if (version == 2)
        w.AddScaledField(1, u"@TGAS", true, u"°C", 1, 10, r.Field(17, 4));
    w.AddText(2, u"@BRENNSTOFF", true, u"", context.session.FuelName(r.Integer(18 + shift, 2)));
    w.AddScaledField(3, u"@ZAHLDERMESSWERTE", true, u"", 0, 1, r.Field(20 + shift, 2));
    w.AddScaledField(4, u"@VMITTELWERT", true, u"m/s", 1, 10, r.Field(22 + shift, 3));
    const std::int64_t count = r.Integer(20 + shift, 2);

    const std::int64_t block = r.Integer(14, 3);
    if (block > kLastFlowBlock)
        return DecodeResult::Complete;
    const FetchedBlock more =
        FetchBlock(context.blocks, static_cast<int>(block), BlockNumberPadding::Blanks);
    if (more.Failed())
        return DecodeResult::LinkFailed;

    for (int i = 1; i <= kValuesInRecord && i <= count; ++i) {
        w.AddScaledField(4 + i, SingleLabel(i), false, u"m/s", 1, 10,
                         r.Field(22 + shift + 3 * i, 3));
    }
    for (int i = 1; i <= kValuesInBlock && kValuesInRecord + i <= count; ++i) {
        w.AddScaledField(34 + i, SingleLabel(kValuesInRecord + i), false, u"m/s", 1, 10,
                         more.text.Field(3 * (i - 1) + 1, 3));
    }
    return DecodeResult::Complete;
}

}  // namespace quarin::records
