#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "reports/font_entry.h"

class QFontMetricsF;
class QPaintDevice;

namespace quarin::reports {

// The family a report font name is drawn with. Reports ask for the Windows
// core fonts; their metric-compatible Liberation faces stand in for them so
// that a page keeps its line breaks and column widths.
QString DeviceFontFamily(const QString& reportFontName);

// The QFont of a report font at `pixelsPerMm` on `device` (sizes are points,
// so the size is set relative to the device's own logical resolution).
QFont DeviceFont(const tfnt& font, double pixelsPerMm, const QPaintDevice& device);

// Layout measures texts by the fonts' own design widths (what a 96 dpi
// screen shows without pixel rounding), so a page lays out the same on every
// machine and every device; devices measure again only for automatic widths.
// Keeps the metrics of the last font face asked for.
class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics& other);
    TextMetrics& operator=(const TextMetrics& other);

    static constexpr double kLayoutDpi = 96.0;

    // Width of `text` in `font` in millimetres.
    double WidthMm(const tfnt& font, const QString& text);

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

}  // namespace quarin::reports
