/*
 * Builds the result rows of a pressure test from the record body, then reads its curve block by
 * block from the instrument and stores it. The first block is fetched ahead of the rows, because
 * it can show that the curve is gone and, for version 4, holds their unit. The curve loop reads
 * through a wrapper that reports a refusal as a missing reply and remembers it. That flag has to
 * be asked before the loop's own result, or a refusal would pass for a broken link.
 */
#include "base/text_helpers.h"
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// Kind 119: the TD4 temperature-compensated pressure test. Its curve holds
// pressure, temperature and air pressure; the instrument refuses a block it
// no longer holds with "\E008", which ends the decoding.
namespace quarin::records {
namespace {

// A backslash and four characters, not an escape sequence; the whole reply has to equal it.
const QByteArray kNoSuchBlock = QByteArrayLiteral("\\E008");

// Turns the instrument's refusal of a block into the end of the curve, so
// the one fetch loop stops there; the refusal is told apart from a dead
// link afterwards.
class RefusalAwareSource final : public BlockSource {
public:
    explicit RefusalAwareSource(BlockSource& inner) : inner_(inner) {}
    std::optional<QByteArray> Exchange(const QString& command) override {
        // A missing reply from the inner source passes through without setting the flag, which
        // keeps a dead link and a refusal apart.
        std::optional<QByteArray> reply = inner_.Exchange(command);
        if (reply && *reply == kNoSuchBlock) {
            refused_ = true;
            return std::nullopt;
        }
        return reply;
    }
    bool Refused() const { return refused_; }

private:
    BlockSource& inner_;
    bool refused_ = false;
};

// Temperatures of "-200" mean the instrument has no temperature sensor.
constexpr QStringView kNoSensor = u"-200";

}  // namespace

DecodeResult DecodeCompensatedPressureTest(const DecodeInput& input, DecodeContext& context) {
    const int version = RecordVersion(input);
    // Version 2 is turned away like an unknown one: no rows, no notice, and the record counts as
    // complete.
    if (!input.extendedHeader || (version != 1 && version != 3 && version != 4))
        return DecodeResult::Complete;
    const RecordText& body = input.body;
    // An A in column 18 gives the block number a fourth column and fixes the count at ten: "0123A"
    // from column 14 gives j = 123 and b = 10, while "01205" gives j = 12 and b = 5.
    const bool tenBlocks = body.Char(18) == u"A";
    const int j = static_cast<int>(tenBlocks ? body.Integer(14, 4) : body.Integer(14, 3));
    const int b = tenBlocks ? 10 : static_cast<int>(body.Integer(17, 2));

    ValueWriter& w = context.writer;
    const FetchedBlock first = FetchBlock(context.blocks, j, BlockNumberPadding::Zeros);
    if (first.Failed())
        return DecodeResult::LinkFailed;
    if (first.Received() && first.text.Bytes() == kNoSuchBlock) {
        context.notices << QStringLiteral("Error");
        return DecodeResult::Complete;
    }
    PressureUnitEntry unit = PressureUnitEntryOf(kMbarDigit, kMbarDigit);
    if (version == 4)
        unit = UnitAt(first.text, 121, kMbarDigit);
    w.Measurement().row.Version = 1;
    // With 0 the pressures are tenths, so a raw 1234 becomes 123.4; with 1 or 2 it stays 1234. The
    // curve samples use the same divisor.
    const int k = Clamp(Digit(body, 19), 0, 2);
    const double divisor = k == 0 ? 10.0 : 1.0;
    const int p = k == 0 ? 1 : 0;
    const int samples = Clamp(static_cast<int>(body.Integer(20, 3)), 0, 101);

    const QString& u = unit.unit;
    w.AddNumber(1, u"@NENNDRUCK", true, u, p, body.Decimal(67, 5) / divisor);
    w.AddNumber(2, u"@SOLLSTAB.ZEIT", true, u"h", 2, body.Decimal(113, 6) / 3600.0);
    w.AddNumber(3, u"@SOLLMESSZEIT", true, u"h", 2, body.Decimal(107, 6) / 3600.0);
    w.AddNumber(4, u"@STARTDRUCK", true, u, p, body.Decimal(23, 5) / divisor);
    w.AddNumber(5, u"@ENDDRUCK", true, u, p, body.Decimal(28, 5) / divisor);
    // Both fields must hold the marker; a lone -200 is written as a reading of -20.0 °C.
    if (TrimBlanks(body.Field(51, 4)) == kNoSensor && TrimBlanks(body.Field(55, 4)) == kNoSensor) {
        w.AddText(6, u"@STARTTEMP", true, u"°C", QStringLiteral("-"));
        w.AddText(7, u"@ENDTEMP", true, u"°C", QStringLiteral("-"));
    } else {
        w.AddNumber(6, u"@STARTTEMP", true, u"°C", 1, body.Decimal(51, 4) / 10.0);
        w.AddNumber(7, u"@ENDTEMP", true, u"°C", 1, body.Decimal(55, 4) / 10.0);
    }
    w.AddNumber(8, u"@STARTLUFTDRUCK", true, u"hPa", 0, body.Decimal(59, 4));
    w.AddNumber(9, u"@ENDLUFTDRUCK", true, u"hPa", 0, body.Decimal(63, 4));
    w.AddNumber(10, u"@DIFFERENZ", true, u, p, body.Decimal(77, 5) / divisor);
    w.AddNumber(11, u"@DIFFKORR", true, u, p, body.Decimal(82, 5) / divisor);
    w.AddDuration(12, u"@ISTSTABZEIT", true, body.Decimal(39, 6));
    w.AddDuration(13, u"@ISTMESSZEIT", true, body.Decimal(33, 6));
    // A negative block number means no curve, but the rows above are kept.
    if (j < 0)
        return DecodeResult::Complete;

    CurveBlock curve = CompensatedPressureCurve(QString::number(body.Integer(45, 6)), p, u);
    if (samples >= 1) {
        // The record itself supplies the first sample. Air pressure is sent as the excess over
        // 600, so 413 stands for 1013.
        curve.AddSample({body.Decimal(95, 5) / divisor, body.Decimal(100, 4) / 10.0,
                         body.Decimal(104, 3) + 600.0});
    }
    CurvePlan plan;
    plan.firstBlock = j;
    plan.blockCount = b;
    plan.announcedSamples = samples;
    plan.samplesPerBlock = 10;
    plan.sampleWidth = 12;
    plan.padding = BlockNumberPadding::Zeros;
    RefusalAwareSource source(context.blocks);
    const bool fetched = FetchCurveSamples(
        source, plan,
        [divisor](const RecordText& s) {
            return std::vector<double>{s.Decimal(1, 5) / divisor, s.Decimal(6, 4) / 10.0,
                                       s.Decimal(10, 3) + 600.0};
        },
        curve);
    if (source.Refused()) {
        context.notices << QStringLiteral("Error");
        return DecodeResult::Complete;
    }
    if (!fetched)
        return DecodeResult::LinkFailed;
    StoreCurve(context, curve);
    return DecodeResult::Complete;
}

}  // namespace quarin::records
