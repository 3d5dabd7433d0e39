#pragma once

#include <QString>
#include <QStringView>

namespace quarin::reports {

// A duration in hours or minutes as whole units, ":" and the sixtieths:
// " 1:30" for 1,5. The whole value is rounded to sixtieths before it is
// split, so 1,999 becomes " 2:00", never " 1:60".
QString SexagesimalText(double value);

// The pieces a text is written in when it must wrap: cut at word ends so
// that each piece stays narrower than `limitMm` in Arial 10 pt; a single
// word wider than that stands alone. Each line of the text wraps by itself.
QStringList WrapPieces(const QString& text, double limitMm);

// The wrapping width of "M1.11" and "M1.12": 500 screen pixels.
inline constexpr double kWrapLimitMm = 500.0 / 96.0 * 25.4;

}  // namespace quarin::reports
