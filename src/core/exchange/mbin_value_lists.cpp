/*
 * Turns the key lines of a measurement's value section into numbered rows or into one curve text,
 * as its kind demands. WriteMBinValues is the entry; the caller must have loaded the value section
 * into the reader, because the code here only looks keys up and never loads. Rows go through the
 * ValueWriter, while curves and monitor events are stored in the measurement's tStrings. A missing
 * key simply yields no row. Each lookup overwrites reader.Found(), so results are used or copied
 * before the next one.
 */
#include "exchange/mbin_value_lists.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>

#include "base/fixed_point.h"
#include "base/text_helpers.h"
#include "exchange/mbin_reader.h"
#include "records/pressure_rows.h"
#include "records/value_keys.h"
#include "records/value_writers.h"

namespace quarin::exchange {
namespace {

// Sample keys carry two digits.
constexpr int kMostSamples = 100;

// 7 gives "07". 100 would give three digits, which is why the loops stop below kMostSamples.
QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// One value line as a row: the file's label (or `ownLabel`), value and unit
// (or `ownUnit`). The row is printed when it has a label.
bool AddMBinValue(MBin2& reader, records::ValueWriter& writer, QStringView key, int nr,
                  QStringView ownLabel = {}, QStringView ownUnit = {}) {
    if (!reader.LookupKey(key))
        return false;
    // Refers to the reader's single result, valid until the next lookup. An empty value still
    // makes a row; only a missing key does not.
    const MBin2::KeyValue& found = reader.Found();
    const QString label = ownLabel.isEmpty() ? found.label : ownLabel.toString();
    const QString unit = ownUnit.isEmpty() ? found.unit : ownUnit.toString();
    writer.AddText(nr, label, IsNotBlank(label), unit, found.value);
    return true;
}

// A missing key counts as 0, and the number is forced into 0..most: with most = 100, -5 becomes 0
// and 250 becomes 100. This keeps a damaged count from driving the loops.
int CountOf(MBin2& reader, QStringView key, int most) {
    if (!reader.LookupKey(key))
        return 0;
    return static_cast<int>(
        std::clamp<std::int64_t>(ParseIntLenient(reader.Found().value), 0, most));
}

// Samples "DP_PN00" ... at `firstNr` on, labelled "P1" ...
void AddSamples(MBin2& reader, records::ValueWriter& writer, int count, int firstNr) {
    // With count 3 and firstNr 7, "DP_PN00" to "DP_PN02" become rows 7 to 9, labelled P1 to P3. A
    // missing sample leaves its number unused and the rest keep theirs.
    for (int i = 0; i < count; ++i) {
        AddMBinValue(reader, writer, QStringLiteral("DP_PN") + TwoDigits(i), firstNr + i,
                     QStringLiteral("P") + QString::number(i + 1));
    }
}

// The fixed keys, with the labels the lists give some of them.
void AddListed(int kind, MBin2& reader, records::ValueWriter& writer, QStringView intervalUnit) {
    for (const records::ValueKey& k : records::ValueKeys(kind)) {
        // Kind 110 knows the visual inspection only from record format 4 on.
        if (k.key == u"FG_VOK" && kind == 110)
            continue;
        // These two keys get a fixed label in place of the file's. An empty intervalUnit leaves
        // the unit from the file.
        if (k.key == u"DP_COUNT")
            AddMBinValue(reader, writer, k.key, k.nr, u"@ANZAHL");
        else if (k.key == u"DP_INTERVALL")
            AddMBinValue(reader, writer, k.key, k.nr, u"@INTERVALL", intervalUnit);
        else
            AddMBinValue(reader, writer, k.key, k.nr);
    }
}

// The decimals a sample is written with in the file ("12,35" has two).
int DecimalsOf(const QString& value) {
    // "12,35" has its comma at index 2 of 5 characters, so 5 - 2 - 1 = 2. Without a comma or point
    // the result is 0, and it is capped at 4.
    const qsizetype comma = value.indexOf(QRegularExpression(QStringLiteral("[,.]")));
    return comma < 0 ? 0 : static_cast<int>(std::min<qsizetype>(value.size() - comma - 1, 4));
}

// The single pressure column of kinds 201 and 202: samples "DP_PN00" on,
// until one is missing; unit and decimals as the first sample shows them.
void AddPressureCurve(MBin2& reader, records::ValueWriter& writer) {
    const double interval =
        reader.LookupKey(u"DP_INTERVALL") ? ParseFloatLenient(reader.Found().value) : 0.0;
    std::vector<double> samples;
    QString unit;
    int decimals = 0;
    // Stops at the first gap, since the curve carries one interval for all samples and a skipped
    // one would shift those after it in time.
    for (int i = 0; i < kMostSamples; ++i) {
        if (!reader.LookupKey(QStringLiteral("DP_PN") + TwoDigits(i)))
            break;
        if (i == 0) {
            unit = reader.Found().unit;
            decimals = DecimalsOf(reader.Found().value);
        }
        samples.push_back(ParseFloatLenient(reader.Found().value));
    }
    // Without samples tStrings stays as it was, rather than receiving a curve header with no data.
    if (samples.empty())
        return;
    records::CurveBlock curve = records::PressureCurve(FormatFixed(interval, 2), decimals, unit);
    for (double sample : samples)
        curve.AddSample({sample});
    writer.Measurement().row.tStrings = curve.Text();
}

// Kind 119: "DP_COUNT" lines "DP_P300" on, each pressure, temperature and
// air pressure side by side.
void AddCompensatedCurve(MBin2& reader, records::ValueWriter& writer) {
    const int count = CountOf(reader, u"DP_COUNT", kMostSamples);
    const QString interval = reader.LookupKey(u"DP_INTERVALL")
                                 ? QString::number(ParseIntLenient(reader.Found().value))
                                 : QStringLiteral("0");
    // The unit comes from the nominal pressure, not from the sample lines as in AddPressureCurve.
    const QString unit = reader.LookupKey(u"DP_PNOM") ? reader.Found().unit : QString();
    std::vector<std::vector<double>> samples;
    int decimals = 0;
    for (int i = 0; i < count; ++i) {
        // The curve ends at the stated count or at the first missing line, whichever comes first.
        if (!reader.LookupKey(QStringLiteral("DP_P3") + TwoDigits(i)))
            break;
        // Columns are separated by one or more spaces. Missing ones are filled with 0 so that each
        // sample has three numbers, and further ones are ignored.
        const QStringList columns = reader.Found().value.split(u' ', Qt::SkipEmptyParts);
        std::vector<double> sample;
        for (qsizetype c = 0; c < 3; ++c)
            sample.push_back(c < columns.size() ? ParseFloatLenient(columns[c]) : 0.0);
        // Only the pressure column of the first sample sets the decimals.
        if (i == 0 && !columns.isEmpty())
            decimals = DecimalsOf(columns[0]);
        samples.push_back(std::move(sample));
    }
    if (samples.empty())
        return;
    records::CurveBlock curve = records::CompensatedPressureCurve(interval, decimals, unit);
    for (const std::vector<double>& sample : samples)
        curve.AddSample(sample);
    writer.Measurement().row.tStrings = curve.Text();
}

// Kind 122: the event lines "DM_EV01" on as the instrument wrote them, under
// the monitor's header with the duration "DM_MTIME" in seconds.
void AddMonitorEvents(MBin2& reader, records::ValueWriter& writer) {
    QString unit;
    int decimals = 0;
    if (reader.LookupKey(u"DM_PSOLL")) {
        unit = reader.Found().unit;
        // Limited to 2 here, below the 4 that DecimalsOf allows.
        decimals = std::min(DecimalsOf(reader.Found().value), 2);
    }
    const double duration =
        reader.LookupKey(u"DM_MTIME") ? ParseFloatLenient(reader.Found().value) : 0.0;
    QStringList events;
    for (int i = 1; i < kMostSamples; ++i) {
        if (!reader.LookupKey(QStringLiteral("DM_EV") + TwoDigits(i)))
            break;
        // Takes the raw text, because the parsed value is trimmed and cut at a semicolon, which
        // would disturb the columns of an event line.
        events << reader.Found().text;
    }
    if (!events.isEmpty())
        writer.Measurement().row.tStrings =
            records::PressureMonitorBlock(duration, decimals, unit, events);
}

// True for 118, 214, 314, 414, 514 and 614. The lower bound keeps out 114, which has pressure
// samples.
bool IsChecklist(int kind) {
    return kind == 118 || (kind % 100 == 14 && kind >= 214 && kind <= 614);
}

bool IsOneOf(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

// Returns a name only for a checklist with a title, otherwise an empty string. `version` matters
// just for kinds 121 and 110.
QString WriteMBinValues(int kind, int version, MBin2& reader, records::ValueWriter& writer) {
    if (IsChecklist(kind)) {
        QString name;
        if (reader.LookupKey(u"CL_TITLE"))
            name = writer.Translate(u"@CHECKLISTE") + u' ' + reader.Found().value;
        // The item number is also the row number. The list ends at the first gap: with CL_01,
        // CL_02 and CL_04 present, two rows are written.
        for (int item = 1; item < kMostSamples; ++item) {
            if (!AddMBinValue(reader, writer, QStringLiteral("CL_") + TwoDigits(item), item))
                break;
        }
        return name;
    }
    // For these kinds the interval is shown in "s", whatever unit the file gives.
    const bool curveKind = IsOneOf(kind, {201, 301, 401, 501, 601});
    AddListed(kind, reader, writer, curveKind ? QStringView(u"s") : QStringView());

    if (IsOneOf(kind, {101, 102, 103, 106, 121})) {
        // The samples take rows 7 to count + 6, so the closing value follows at count + 7: five
        // samples fill rows 7 to 11 and DP_STOP is row 12.
        const int count = CountOf(reader, u"DP_COUNT", kMostSamples);
        AddSamples(reader, writer, count, 7);
        if (kind != 121) {
            AddMBinValue(reader, writer, u"DP_STOP", count + 7);
        } else {
            AddMBinValue(reader, writer, u"DP_PEND", count + 7);
            if (version == 3) {
                constexpr QStringView kSensors[] = {u"DP_SEN1START", u"DP_SEN1END", u"DP_SEN1DIFF",
                                                    u"DP_SEN2START", u"DP_SEN2END", u"DP_SEN2DIFF"};
                // The number advances for a missing sensor value too, so each key keeps its place:
                // with count 5, DP_SEN1START is row 13 and DP_SEN2DIFF row 18.
                int nr = count + 8;
                for (QStringView key : kSensors)
                    AddMBinValue(reader, writer, key, nr++);
            }
        }
    } else if (IsOneOf(kind, {108, 109, 112, 113, 114, 115, 116, 125, 126, 127, 129})) {
        // No count is read; all 18 keys are tried and fill rows 5 to 22 as far as they exist.
        AddSamples(reader, writer, 18, 5);
    } else if (kind == 117) {
        AddSamples(reader, writer, 18, 6);
    } else if (kind == 110 && version == 4) {
        AddMBinValue(reader, writer, u"FG_VOK", 11);
    } else if (curveKind || IsOneOf(kind, {215, 412, 515}) || (kind >= 202 && kind <= 213) ||
               (kind >= 502 && kind <= 513)) {
        // The ranges may include 214, 513 and their neighbours freely only because checklists
        // returned above; 409 lies outside them and has its own branch.
        AddPressureCurve(reader, writer);
    } else if (kind == 122) {
        AddMonitorEvents(reader, writer);
    } else if (kind == 119) {
        AddCompensatedCurve(reader, writer);
    } else if (kind == 409) {
        // One sample for every two units of DP_MTIME, both ends included: 10 gives halves = 5 and
        // the keys DP_P301 to DP_P306 in rows 3 to 8, labelled P2 to P7. With DP_MTIME missing,
        // DP_P301 is still tried. The second loop condition keeps the key at two digits.
        const int halves = CountOf(reader, u"DP_MTIME", 2 * kMostSamples) / 2;
        for (int i = 0; i <= halves && i + 1 < kMostSamples; ++i) {
            AddMBinValue(reader, writer, QStringLiteral("DP_P3") + TwoDigits(i + 1), 3 + i,
                         QStringLiteral("P") + QString::number(i + 2));
        }
    }
    return QString();
}

}  // namespace quarin::exchange
