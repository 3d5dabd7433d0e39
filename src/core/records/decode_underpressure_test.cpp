#include "records/curve_block.h"
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// Kinds 14 (RQ110) and 409 (HW8): the underpressure test, up to 91 values
// taken every 2 seconds. The first 20 lie in the record, the others in up to
// three blocks of 30, 30 and 11 values; they are stored as value rows.
namespace quarin::records {
namespace {

constexpr int kMaxValues = 91;
constexpr int kValuesInRecord = 20;
constexpr int kValueWidth = 4;
constexpr int kBlockSizes[] = {30, 30, 11};

void WriteValue(int j, const RecordText& text, int position, ValueWriter& w) {
    const QString label = u'P' + CurveBlock::RightAlign(QString::number(j + 1), 2);
    w.AddNumber(j + 2, label, false, u"Pa", 1, text.Decimal(position, kValueWidth) / 10.0);
}

// Rows 1 and 3 ...: the duration and the values; the blocks are fetched one
// after the other while values are due. `firstBlock` < 0: the record's values
// only.
DecodeResult WriteValues(const RecordText& body, int v, int firstBlock, DecodeContext& context) {
    ValueWriter& w = context.writer;
    w.AddNumber(1, u"@MESSDAUER", true, u"s", 0, (v - 1) * 2);
    int j = 1;
    for (; j <= v && j <= kValuesInRecord; ++j)
        WriteValue(j, body, 20 + kValueWidth * (j - 1), w);
    if (firstBlock < 0)
        return DecodeResult::Complete;
    for (int b = 0; b < 3 && j <= v; ++b) {
        const FetchedBlock block =
            FetchBlock(context.blocks, firstBlock + b, BlockNumberPadding::Blanks);
        if (block.Failed())
            return DecodeResult::LinkFailed;
        for (int m = 0; m < kBlockSizes[b] && j <= v; ++m, ++j) {
            const int position = 1 + kValueWidth * m;
            // A short block ends the values at the last one received.
            if (!block.text.Reaches(position + kValueWidth - 1))
                return DecodeResult::Complete;
            WriteValue(j, block.text, position, w);
        }
    }
    return DecodeResult::Complete;
}

}  // namespace

DecodeResult DecodeRq110UnderpressureTest(const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const std::int64_t s = body.Integer(14, 3);
    const std::int64_t v = body.Integer(17, 2);
    if (RecordVersion(input) != 1 || body.IsBlank(16, 1) || s > 213 || v <= 1 || v > kMaxValues)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    const QString verdict = body.Char(19);
    if (!body.IsBlank(19, 1))
        w.AddText(2, u"@BEWERTUNG", true, u"", w.Translate(verdict == u"1" ? u"@OK" : u"@NICHTOK"));
    return WriteValues(body, static_cast<int>(v), static_cast<int>(s), context);
}

DecodeResult DecodeHw8UnderpressureTest(const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const std::int64_t v = body.Integer(17, 2);
    if (RecordVersion(input) != 1 || v <= 1 || v > kMaxValues)
        return DecodeResult::Complete;
    ValueWriter& w = context.writer;
    if (body.IsBlank(13, 1))
        w.AddText(2, u"@BEWERTUNG", true, u"", QStringLiteral("-"));
    else
        w.AddText(2, u"@BEWERTUNG", true, u"",
                  w.Translate(body.Char(14) == u"1" ? u"@OK" : u"@NICHTOK"));
    const int firstBlock = input.blockCount == 3 ? input.firstBlock - 1 : -1;
    return WriteValues(body, static_cast<int>(v), firstBlock, context);
}

}  // namespace quarin::records
