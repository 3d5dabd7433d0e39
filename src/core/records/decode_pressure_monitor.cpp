#include <algorithm>
#include <optional>

#include "base/fixed_point.h"
#include "base/text_helpers.h"
#include "records/pressure_decoders.h"
#include "records/pressure_rows.h"

// Kind 122: the TD6 pressure monitor. Its curve block is a table of the
// events the monitor recorded (pressure below the limit), each with its
// time of day, the lowest pressure and how long it lasted.
namespace quarin::records {
namespace {

constexpr int kEventsPerBlock = 10;
constexpr int kEventWidth = 12;
constexpr int kMaxEvents = 50;

// The time of day of an event: the measurement time plus the offset. Each
// midnight passed shows as a day prefix ("+1 "), the date itself is not
// shown.
QString EventTime(const QDateTime& measured, std::int64_t offsetMinutes) {
    const std::int64_t total = measured.time().hour() * 60 + measured.time().minute() +
                               std::max<std::int64_t>(0, offsetMinutes);
    const std::int64_t days = total / (24 * 60);
    const std::int64_t minutes = total % (24 * 60);
    const QString prefix = days == 0 ? QStringLiteral("   ") : u'+' + QString::number(days) + u' ';
    return prefix + ZeroPad(minutes / 60, 2) + u':' + ZeroPad(minutes % 60, 2);
}

}  // namespace

DecodeResult DecodePressureMonitor(const DecodeInput& input, DecodeContext& context) {
    const RecordText& body = input.body;
    const PressureUnitEntry unit = UnitFromVersion(input, 52, 2, kMbarDigit);
    const QString& u = unit.unit;
    const int d = Clamp(Digit(body, 20), 0, 2);
    const double h = static_cast<double>(body.Integer(21, 5)) / 10.0;
    const int events = Clamp(static_cast<int>(body.Integer(41, 5)), 0, kMaxEvents);
    const double duration = body.Decimal(46, 6);

    ValueWriter& w = context.writer;
    w.AddNumber(1, u"@SOLLDRUCK", true, u, d, body.Decimal(26, 5) * h);
    w.AddNumber(2, u"@MINDRUCK", true, u, d, body.Decimal(31, 5) * h);
    w.AddNumber(3, u"@MAXDRUCK", true, u, d, body.Decimal(36, 5) * h);
    w.AddDuration(4, u"@MESSDAUER", true, duration);
    w.AddNumber(5, u"@EREIGNISSE", true, u"", 0, events);
    if (input.firstBlock < 0)
        return DecodeResult::Complete;

    QStringList lines;
    std::optional<double> lowest;
    std::optional<double> highest;
    int written = 0;
    for (int b = 0; b < input.blockCount && written < events; ++b) {
        const FetchedBlock block =
            FetchBlock(context.blocks, input.firstBlock + b, BlockNumberPadding::Zeros);
        if (block.Failed())
            return DecodeResult::LinkFailed;
        for (int e = 0; e < kEventsPerBlock && written < events; ++e) {
            const int p = 1 + e * kEventWidth;
            // An event cut off by the end of the reply ends the table.
            if (!block.text.Reaches(p + kEventWidth - 1))
                break;
            const double pressure = block.text.Decimal(p + 4, 4) * h;
            ++written;
            lines << CurveBlock::RightAlign(QString::number(written), 3) +
                         CurveBlock::RightAlign(EventTime(input.time, block.text.Integer(p, 4)),
                                                8) +
                         CurveBlock::RightAlign(FormatFixed(pressure, d), 7) +
                         CurveBlock::RightAlign(TrimBlanks(block.text.Field(p + 8, 4)), 8);
            lowest = lowest ? std::min(*lowest, pressure) : pressure;
            highest = highest ? std::max(*highest, pressure) : pressure;
        }
        if (!block.text.Reaches(kEventsPerBlock * kEventWidth))
            break;
    }
    w.Measurement().row.tStrings = PressureMonitorBlock(duration, d, u, lines);
    if (highest) {
        w.AddNumber(6, u"@MAXIMALWERT", true, u, d, *highest);
        w.AddNumber(7, u"@MINIMALWERT", true, u, d, *lowest);
    }
    return DecodeResult::Complete;
}

}  // namespace quarin::records
