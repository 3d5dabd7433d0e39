/*
 * Collects the samples of a curve as finished text lines and joins them with their header into one
 * text block. FetchCurveSamples fills a curve from numbered data blocks: it cuts each block into
 * fixed-width slices, has the reader turn a slice into column values and adds them as a line.
 */
#include "records/curve_block.h"

#include "base/fixed_point.h"

namespace quarin::records {

CurveBlock::CurveBlock(QString intervalLabel, QString intervalText, int decimals, QString units,
                       std::vector<CurveColumn> columns)
    : intervalLabel_(std::move(intervalLabel)),
      intervalText_(std::move(intervalText)),
      decimals_(decimals),
      units_(std::move(units)),
      columns_(std::move(columns)) {}

QString CurveBlock::RightAlign(const QString& text, int width) {
    if (text.size() >= width)
        return text.left(width);
    return QString(width - text.size(), u' ') + text;
}

QString CurveBlock::HeaderLine(const QString& label, const QString& value) {
    return label.leftJustified(10, u' ') + QStringLiteral(": ") + value;
}

void CurveBlock::AddSample(const std::vector<double>& values) {
    QString line;
    for (size_t c = 0; c < columns_.size(); ++c) {
        // A column without a value prints as 0; values beyond the last column are ignored.
        const double value = c < values.size() ? values[c] : 0.0;
        line += RightAlign(FormatFixed(value, columns_[c].decimals), 10);
    }
    samples_.push_back(line);
}

void CurveBlock::SetHeadingLines(QString names, QString units) {
    headingLines_ = std::make_pair(std::move(names), std::move(units));
}

QString CurveBlock::Text() const {
    QStringList lines;
    lines << HeaderLine(QStringLiteral("Values"), QString::number(samples_.size()));
    lines << HeaderLine(intervalLabel_, intervalText_);
    lines << HeaderLine(QStringLiteral("Decimal"), QString::number(decimals_));
    lines << HeaderLine(QStringLiteral("Units"), units_);
    QString names;
    QString units;
    for (const CurveColumn& column : columns_) {
        names += RightAlign(column.name, 10);
        // The six blanks reserve the left of the column: a unit of up to four characters is
        // right-aligned whole, a longer one keeps its first four.
        units += RightAlign(QStringLiteral("      ") + column.unit, 10);
    }
    if (headingLines_) {
        names = headingLines_->first;
        units = headingLines_->second;
    }
    lines << names << units;
    lines << samples_;
    return lines.join(QStringLiteral("\r\n"));
}

bool FetchCurveSamples(BlockSource& source, const CurvePlan& plan, const SampleReader& reader,
                       CurveBlock& curve) {
    // With 10 samples announced and 1 already held, at most 9 are read from the blocks.
    int counted = curve.SampleCount();
    for (int b = 0; b < plan.blockCount && counted < plan.announcedSamples; ++b) {
        const FetchedBlock block = FetchBlock(source, plan.firstBlock + b, plan.padding);
        if (block.Failed())
            return false;
        // A block below 0 is never asked for. The samples after a missing
        // block or a short one would be drawn at the times of the samples
        // that are missing, so the curve ends with the last sample received.
        if (!block.Received())
            return true;
        for (int s = 0; s < plan.samplesPerBlock && counted < plan.announcedSamples;
             ++s, ++counted) {
            // Positions count from 1. With a width of 10 the third sample (s = 2) starts at 21 and
            // needs the block to reach 30; the byte offset for mid() is therefore 20.
            const int position = 1 + s * plan.sampleWidth;
            if (!block.text.Reaches(position + plan.sampleWidth - 1))
                return true;
            curve.AddSample(
                reader(RecordText(block.text.Bytes().mid(position - 1, plan.sampleWidth))));
        }
    }
    // Also reached when the blocks run out before the announced number, so true does not promise a
    // full curve.
    return true;
}

}  // namespace quarin::records
