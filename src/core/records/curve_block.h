#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "records/block_source.h"
#include "records/record_text.h"

namespace quarin::records {

struct CurveColumn {
    QString name;
    QString unit;
    int decimals = 0;
};

// The text block of a measured curve kept in `messung`.`tStrings`: four
// labelled header lines, the column names and units, one line per sample.
class CurveBlock {
public:
    // `intervalLabel` is "Intervall" for sampled curves ("Duration" for the
    // pressure monitor); `intervalText` is already formatted.
    CurveBlock(QString intervalLabel, QString intervalText, int decimals, QString units,
               std::vector<CurveColumn> columns);

    void AddSample(const std::vector<double>& values);
    // Replaces the column name and unit lines (a curve whose heading is
    // written as it stands rather than aligned per column).
    void SetHeadingLines(QString names, QString units);
    int SampleCount() const { return static_cast<int>(samples_.size()); }
    // The lines joined by CR LF; "Values" counts the samples actually held.
    QString Text() const;

    static QString HeaderLine(const QString& label, const QString& value);
    // Right-aligns in `width`; a longer text keeps its first `width` characters.
    static QString RightAlign(const QString& text, int width);

private:
    QString intervalLabel_;
    QString intervalText_;
    int decimals_;
    QString units_;
    std::vector<CurveColumn> columns_;
    std::optional<std::pair<QString, QString>> headingLines_;
    QStringList samples_;
};

// How the samples of a curve kind lie in its data blocks.
struct CurvePlan {
    int firstBlock = 0;
    int blockCount = 0;
    int announcedSamples = 0;
    int samplesPerBlock = 1;
    int sampleWidth = 1;
    BlockNumberPadding padding = BlockNumberPadding::Zeros;
};

// Reads one sample's column values from its fixed-width slice of a block.
using SampleReader = std::function<std::vector<double>(const RecordText& sample)>;

// The one block-fetch loop of every curve kind. Samples the curve already
// holds (the record's own first sample) count toward the announced number.
// A block shorter than its samples, or one below 0 (never asked for), ends
// the curve at the last whole sample received: nothing is ever padded with
// zeros and no later block is asked for. Returns false at a link failure.
bool FetchCurveSamples(BlockSource& source, const CurvePlan& plan, const SampleReader& reader,
                       CurveBlock& curve);

}  // namespace quarin::records
