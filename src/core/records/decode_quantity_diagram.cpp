/*
 * Describes a recorded time series in three rows and then renders its samples as a text table. The
 * quantity number picks name and unit from kQuantities, which serve both the first row and the
 * curve's column. A CurvePlan tells FetchCurveSamples which blocks to read and how to cut them,
 * and a callback scales each sample before it goes into the CurveBlock. The table is stored only
 * when the fetch has succeeded.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "base/fixed_point.h"
#include "records/curve_block.h"
#include "records/decoders.h"

// Kind 420: the HW8 records one quantity chosen at the instrument as a time
// series. The record holds only the description; the samples follow in the
// data blocks, 24 five-digit samples each, scaled by the record's decimals.
namespace quarin::records {
namespace {

// Both views point at string literals in the constant table, so they stay valid for the whole run.
struct Quantity {
    QStringView name;  // "@KEY" is translated
    QStringView unit;
};

// By the instrument's quantity number.
constexpr std::array<Quantity, 31> kQuantities{{
    {u"P", u"mbar"},     {u"O2", u"Vol%"},  {u"CO", u"ppm"},    {u"@T-G", u"°C"},
    {u"@T-VL", u"°C"},   {u"CO2", u"Vol%"}, {u"@CO_0", u"ppm"}, {u"CO", u"mg/m3"},
    {u"@TTAU", u"°C"},   {u"@QA", u"%"},    {u"@ETA", u"%"},    {u"@QA-B", u"%"},
    {u"@ETA-B", u"%"},   {u"Lambda", u""},  {u"@VGI", u" "},    {u"@O2-VL", u"Vol%"},
    {u"@QA", u"%"},      {u"@ZUG", u"Pa"},  {u"O2r", u"Vol%"},  {u"Tr", u"°C"},
    {u"@P-RING", u"Pa"}, {u"O2", u"Vol%"},  {u"CO", u"ppm"},    {u"@CO_0", u"ppm"},
    {u"Q-B", u"kg/h"},   {u"NO", u"ppm"},   {u"NO", u"mg/m3"},  {u"NOx", u"ppm"},
    {u"NOx", u"mg/m3"},  {u"CO", u"ppm"},   {u"CO", u"ppm"},
}};

// Limits the announced count, and with it the measuring time and the number of samples asked for.
constexpr int kMaxSamples = 193;
constexpr int kSamplesPerBlock = 24;
constexpr int kSampleWidth = 5;

}  // namespace

DecodeResult DecodeQuantityDiagram(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    ValueWriter& w = context.writer;
    // Every record format of this kind has the same layout.
    w.Measurement().row.Version = 1;

    // The clamp keeps the index inside the 31 entries: a number such as 45 falls back to the last
    // one, a negative one to the first.
    const Quantity& quantity =
        kQuantities[static_cast<std::size_t>(std::clamp<std::int64_t>(r.Integer(14, 2), 0, 30))];
    const int decimals = static_cast<int>(std::clamp<std::int64_t>(r.Integer(16, 1), 0, 3));
    const int samples =
        static_cast<int>(std::clamp<std::int64_t>(r.Integer(17, 3), 0, kMaxSamples));
    // The field counts hundredths of a second: 000250 is 2.5 s.
    const double interval = r.Decimal(20, 6) / 100.0;
    const QString name = w.Translate(quantity.name);
    const QString unit = quantity.unit.toString();

    w.AddText(1, u"@MESSWERT", true, unit, name);
    // The time spans the gaps between samples, one fewer than the samples: 25 samples at 2.5 s
    // give 24 * 2.5 = 60.0 s.
    w.AddText(2, u"@MESSZEIT", true, u"s", FormatFixed((samples - 1) * interval, 1));
    w.AddText(3, u"@MESSWERTZAHL", true, u"", QString::number(samples));
    // A negative first block means there are no samples to fetch; the three rows above stand alone
    // and the record counts as complete.
    if (input.firstBlock < 0)
        return DecodeResult::Complete;

    CurveBlock curve(QStringLiteral("Intervall"), FormatFixed(interval, 2), decimals, unit,
                     {CurveColumn{name, unit, decimals}});
    curve.SetHeadingLines(QStringLiteral("      ") + name, QStringLiteral("      ") + unit);
    CurvePlan plan;
    plan.firstBlock = input.firstBlock - 1;
    plan.blockCount = input.blockCount;
    plan.announcedSamples = samples;
    plan.samplesPerBlock = kSamplesPerBlock;
    plan.sampleWidth = kSampleWidth;
    plan.padding = BlockNumberPadding::Zeros;
    // Samples arrive as whole numbers; with two decimals the scale is 100 and 01234 becomes 12.34.
    const double scale = std::pow(10.0, decimals);
    const bool complete = FetchCurveSamples(
        context.blocks, plan,
        [scale](const RecordText& sample) {
            return std::vector<double>{sample.Decimal(1, kSampleWidth) / scale};
        },
        curve);
    // On failure the three rows stay written, but no partial curve is stored.
    if (!complete)
        return DecodeResult::LinkFailed;
    w.Measurement().row.tStrings = curve.Text();
    return DecodeResult::Complete;
}

}  // namespace quarin::records
