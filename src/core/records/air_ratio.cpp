/*
 * Turns the O2 field of a measurement into an air ratio and writes its row when there is one.
 */
#include "records/air_ratio.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace quarin::records {

std::optional<double> AirRatioFromO2(const QString& o2Field) {
    if (!IsNotBlank(o2Field) || o2Field.endsWith(u'-') || o2Field.endsWith(u' '))
        return std::nullopt;
    const double o2 = ParseFloatLenient(o2Field) / 10.0;
    if (o2 > 20.0)
        return std::nullopt;
    // A field of 52 is 5.2 %, so 21 / 15.8 gives about 1.33; from 18.9 % upwards the limit of 10
    // applies.
    return std::clamp(21.0 / (21.0 - o2), 0.0, 10.0);
}

void WriteAirRatio(int nr, QStringView label, const QString& o2Field, ValueWriter& writer) {
    if (const std::optional<double> lambda = AirRatioFromO2(o2Field))
        writer.AddNumber(nr, label, true, u"", 2, *lambda);
}

}  // namespace quarin::records
