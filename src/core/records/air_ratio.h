#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "records/value_writers.h"

namespace quarin::records {

// The RQ110 stores no air ratio, so the PC derives it from the O2 field of
// the same measurement (tenths of a per cent): 21 ÷ (21 − O2), limited to
// 0..10. There is none when the field carries no reading (blank, or ending
// in "-" or a blank) or when O2 is above 20 %, where the formula runs away.
std::optional<double> AirRatioFromO2(const QString& o2Field);

// The air-ratio row (2 decimals, no unit), or nothing without an air ratio.
void WriteAirRatio(int nr, QStringView label, const QString& o2Field, ValueWriter& writer);

}  // namespace quarin::records
