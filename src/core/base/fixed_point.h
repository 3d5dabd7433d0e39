#pragma once

#include <QString>

// Stored measurement values are display texts: fixed-point with the slot's
// decimals and a decimal comma, independent of the user's locale.
namespace quarin {

// Rounds half away from zero on the shortest decimal form of `value`, so
// 0.125 with two decimals is "0,13" as a person would write it. A value that
// rounds to zero never shows a minus sign. NaN and infinities give "---".
QString FormatFixed(double value, int decimals);

// The same with a decimal point, for file formats that need one.
QString FormatFixedPoint(double value, int decimals);

}  // namespace quarin
