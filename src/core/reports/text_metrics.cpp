#include "reports/text_metrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <optional>

namespace quarin::reports {
namespace {

struct Substitute {
    const char16_t* reportName;
    const char16_t* family;
};

constexpr std::array<Substitute, 3> kSubstitutes = {{
    {u"Arial", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},
}};

QFont BaseFont(const tfnt& font) {
    QFont qfont(DeviceFontFamily(font.name));
    qfont.setBold(font.Bold());
    qfont.setItalic(font.Italic());
    qfont.setUnderline(font.Underline());
    // Hinting would make widths depend on the size in pixels and the machine's
    // font settings; layout must not.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setKerning(true);
    return qfont;
}

constexpr int kReferenceEm = 2048;

QImage LayoutDevice() {
    QImage image(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = static_cast<int>(TextMetrics::kLayoutDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

}  // namespace

QString DeviceFontFamily(const QString& reportFontName) {
    for (const Substitute& s : kSubstitutes) {
        if (reportFontName.compare(QStringView(s.reportName), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.family);
    }
    return reportFontName;
}

QFont DeviceFont(const tfnt& font, double pixelsPerMm, const QPaintDevice& device) {
    QFont qfont = BaseFont(font);
    // Sizes from a damaged page file must not ask for glyphs taller than a sheet.
    const double pixels =
        std::clamp(font.size * pixelsPerMm * 25.4 / 72.0, 0.1, std::max(1.0, 300 * pixelsPerMm));
    const int deviceDpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 72;
    qfont.setPointSizeF(pixels * 72.0 / deviceDpi);
    return qfont;
}

struct TextMetrics::Cache {
    QImage device = LayoutDevice();
    std::optional<tfnt> font;
    std::optional<QFontMetricsF> metrics;
};

TextMetrics::TextMetrics() : cache_(std::make_unique<Cache>()) {}
TextMetrics::~TextMetrics() = default;
TextMetrics::TextMetrics(const TextMetrics&) : cache_(std::make_unique<Cache>()) {}
TextMetrics& TextMetrics::operator=(const TextMetrics&) {
    cache_ = std::make_unique<Cache>();
    return *this;
}

double TextMetrics::WidthMm(const tfnt& font, const QString& text) {
    Cache& c = *cache_;
    if (!c.font || c.font->name != font.name || c.font->style != font.style) {
        c.font = font;
        // Measured at one em = 2048 pixels, where advances are the design
        // widths in font units: a font engine rounds small pixel sizes (10 pt
        // at 96 dpi becomes 13 px), which would make widths depend on it.
        QFont reference = BaseFont(font);
        reference.setPixelSize(kReferenceEm);
        c.metrics.emplace(reference, &c.device);
    }
    const double emMm = font.size * 25.4 / 72.0;
    return c.metrics->horizontalAdvance(text) * emMm / kReferenceEm;
}

}  // namespace quarin::reports
