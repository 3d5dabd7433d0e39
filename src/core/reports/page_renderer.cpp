/*
 * Draws one page of a document with a QPainter at a given number of pixels per millimetre.
 * RenderPage() picks the templates and feeds them, then the page's own records, to a single
 * PageDrawer, which decodes each stream and calls the Draw() overload for the record type. Font
 * and end position of the last text live in the drawer and carry over from record to record and
 * stream to stream, so the order of drawing matters for position as well as for overlap.
 */
#include "reports/page_renderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <optional>

#include "reports/barcode_painter.h"
#include "reports/colours.h"
#include "reports/device_units.h"
#include "reports/page_document.h"
#include "reports/placeholders.h"
#include "reports/text_metrics.h"

namespace quarin::reports {
namespace {

// Pens and fonts from a damaged file stay within what a painter can draw.
constexpr int kMaxPenPixels = 10000;

class PageDrawer {
public:
    PageDrawer(const PageDocument& doc, const Page& page, QPainter& painter, double pixelsPerMm,
               const RenderOptions& options)
        : doc_(doc), page_(page), p_(painter), units_(pixelsPerMm), options_(options) {
        // The offsets apply to printing only and are subtracted from every position; otherwise
        // they stay 0.
        if (options.printing) {
            dx_ = options.offsetLeftMm;
            dy_ = options.offsetTopMm;
        }
        // Sets metrics_ before any text arrives, since Draw() skips ApplyFont() when the ids
        // agree. The font list must not be empty.
        ApplyFont(doc.Fonts().front());
    }

    void DrawStream(const QByteArray& stream) {
        RecordReader reader(stream, doc_.Layout());
        // The loop also ends at a damaged record; what came before it stays drawn.
        while (auto record = reader.Next())
            std::visit([this](const auto& r) { Draw(r); }, *record);
    }

private:
    void ApplyFont(const tfnt& font) {
        fontId_ = font.id;
        font_ = DeviceFont(font, units_.PerMm(), *p_.device());
        // Measured for the painter's own device, so widths fit what is drawn there. emplace() is
        // needed because QFontMetricsF has no default constructor.
        metrics_.emplace(font_, p_.device());
        colour_ = FromWindowsColour(font.colour);
    }

    QPen Pen(double widthMm, std::int32_t colour) const {
        QPen pen(FromWindowsColour(colour));
        // A width that rounds to 0 gives Qt's cosmetic pen, so thin lines still show as one pixel.
        // Negative widths end up there as well.
        pen.setWidth(std::clamp(units_.Rounded(widthMm), 0, kMaxPenPixels));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

    // A rectangle from (left, top) to (right, bottom) with the outer corner
    // excluded, as the printer's GDI draws it: outline on the columns left
    // and right - 1. Qt strokes a QRect's edges at x and x + width.
    void Rectangle(int left, int top, int right, int bottom) {
        // Too narrow for two separate edges, so the area is filled in the pen's colour: left 10
        // and right 11 fill just column 10.
        if (right - left < 2 || bottom - top < 2) {
            p_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), p_.pen().color());
            return;
        }
        // With left 10 and right 20 the QRect spans 10 to 18 and is 9 wide, so Qt strokes columns
        // 10 and 19.
        p_.drawRect(QRect(QPoint(left, top), QPoint(right - 2, bottom - 2)));
    }

    // Rules and lines sit one pixel further right and down than the rounded position; boxes and
    // text frames do not use this.
    QPoint Point(double xMm, double yMm) const {
        return {units_.Rounded(xMm) + 1, units_.Rounded(yMm) + 1};
    }

    // Taken by value because the offsets, the shift and the measured width are written into the
    // record.
    void Draw(TextRecord r) {
        r.x -= dx_;
        r.textX -= dx_;
        r.y -= dy_;
        // A text that follows a flowing text starts where that one ended on
        // this device, whatever the difference to the layout's measure.
        if (r.afterFlowing && r.y == prevY_ && prevRight_ > 0) {
            // Box and text start move by the same amount, so the inset stays. If the previous box
            // ended at 52.3 mm and this one starts at 50, both move 2.3 mm to the right.
            const double shift = prevRight_ - r.x;
            r.x += shift;
            r.textX += shift;
        }
        if (r.fontId != fontId_)
            ApplyFont(doc_.FontById(r.fontId));
        const double s = units_.PerMm();
        // Automatic boxes are as wide as the text before page numbers go in.
        if (r.width <= 0.01)
            r.width = metrics_->horizontalAdvance(r.text) / s + 1;
        const QString text =
            ReplacePagePlaceholders(r.text, doc_.PageCount(), page_.number, options_.copyName);

        const int left = units_.Rounded(r.x);
        // The text area lies 0.5 mm below the record's y and the frame 0.25 mm above it, so the
        // frame's top edge is 0.75 mm over the text area.
        const int top = units_.Rounded(r.y + 0.5);
        const int right = units_.Rounded(r.x + r.width);
        const int bottom = units_.Rounded(r.y + 0.5 + r.height);
        const double textWidth = metrics_->horizontalAdvance(text);
        // Start of the text in pixels, adjusted below if there is too little room. With right at
        // 400, h at 350 and a text 80 wide, 50 is less than 82, so h becomes 318.
        double h = units_.Truncated(r.textX);
        const int textTop = units_.Truncated(r.y + 0.5);
        // A text never overruns the right edge of its box; it moves left and
        // is clipped at the left edge instead.
        if (right - h < textWidth + 2)
            h = right - textWidth - 2;

        p_.save();
        // Both corners of a QRect built from points are included, hence the - 1. Intersecting
        // keeps a clip the caller may have set.
        p_.setClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::IntersectClip);
        p_.setFont(font_);
        p_.setPen(colour_);
        p_.setBackgroundMode(Qt::TransparentMode);
        // drawText() takes the baseline, so the ascent is added to the top.
        p_.drawText(QPointF(h, textTop + metrics_->ascent()), text);
        // The clip must be gone before the frame is drawn, because the frame begins above it.
        p_.restore();
        if (r.frame) {
            p_.setPen(Pen(r.penWidth, kBlack));
            p_.setBrush(Qt::NoBrush);
            Rectangle(units_.Rounded(r.x), units_.Rounded(r.y - 0.25),
                      units_.Rounded(r.x + r.width), units_.Rounded(r.y - 0.25 + r.height));
        }
        // Kept in millimetres with offset and shift already applied, which is how the next
        // record's values are compared. An automatic box counts with its measured width, including
        // the extra 1 mm.
        prevRight_ = r.x + r.width;
        prevY_ = r.y;
    }

    void DrawLine(QPoint from, QPoint to, double penWidth, std::int32_t colour) {
        p_.setPen(Pen(penWidth, colour));
        p_.drawLine(from, to);
    }

    void Draw(const VerticalRuleRecord& r) {
        const double x = r.x - dx_, y = r.y - dy_;
        DrawLine(Point(x, y), Point(x, y + r.length), r.penWidth, r.colour);
    }
    void Draw(const HorizontalRuleRecord& r) {
        const double x = r.x - dx_, y = r.y - dy_;
        DrawLine(Point(x, y), Point(x + r.length, y), r.penWidth, r.colour);
    }
    void Draw(const LineRecord& r) {
        const QPoint from = Point(r.x1 - dx_, r.y1 - dy_), to = Point(r.x2 - dx_, r.y2 - dy_);
        // Slanted lines are smoothed; straight ones stay on whole pixels.
        const bool slanted = from.x() != to.x() && from.y() != to.y();
        // Judged on rounded pixels: a line whose ends differ by a fraction of a pixel may count as
        // straight and is then not smoothed.
        p_.setRenderHint(QPainter::Antialiasing, slanted);
        DrawLine(from, to, r.penWidth, r.colour);
        p_.setRenderHint(QPainter::Antialiasing, false);
    }

    void Draw(const BoxRecord& r) {
        const double x = r.x - dx_, y = r.y - dy_;
        const int left = units_.Rounded(x), top = units_.Rounded(y);
        // Rectangle() excludes the right and bottom edge. The + 1 puts the outline on the rounded
        // end: an end at pixel 160 gives right = 161 and a line on column 160.
        const int right = units_.Rounded(x + r.width) + 1,
                  bottom = units_.Rounded(y + r.height) + 1;
        p_.setPen(Pen(r.penWidth, r.outlineColour));
        p_.setBrush(FromWindowsColour(r.fillColour));
        Rectangle(left, top, right, bottom);
        p_.setBrush(Qt::NoBrush);
    }

    void Draw(const PictureRecord& r) {
        // Also turns away NaN and keeps the division below from having a zero width.
        if (!(r.width > 0) || !(r.height > 0))
            return;
        QImage picture = QImage::fromData(r.jpeg, "JPEG");
        // A picture that cannot be decoded is left out and the page goes on.
        if (picture.isNull())
            return;
        const double boxAspect = r.height / r.width;
        const double aspect = picture.width() > 0 && picture.height() > 0
                                  ? double(picture.height()) / picture.width()
                                  : 1.0;
        double w = r.width, h = r.height, x = r.x - dx_, y = r.y - dy_;
        // The picture keeps its proportions and is centred. In a box of 60 by 40 mm a square
        // picture becomes 40 wide and moves 10 right; one twice as wide as high becomes 30 high
        // and moves 5 down.
        if (aspect > boxAspect) {
            w = h / aspect;
            x += (r.width - w) / 2;
        } else {
            h = w * aspect;
            y += (r.height - h) / 2;
        }
        const QRectF target(units_.Exact(x), units_.Exact(y), units_.Exact(w), units_.Exact(h));
        // Scaled to the device's resolution first, so a PDF embeds the
        // picture at its own resolution and not at the camera's.
        const QSize pixels(std::max(1, qRound(target.width())),
                           std::max(1, qRound(target.height())));
        // Only reduces: a picture with fewer pixels than the target in both directions is enlarged
        // by drawImage() instead.
        if (pixels.width() < picture.width() || pixels.height() < picture.height())
            picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p_.drawImage(target, picture);
    }

    void Draw(BarcodeRecord r) {
        r.x -= dx_;
        r.y -= dy_;
        DrawBarcode(p_, r, units_);
    }

    const PageDocument& doc_;
    const Page& page_;
    QPainter& p_;
    DeviceUnits units_;
    // Held by reference like the document and page, so a drawer must not outlive the RenderPage()
    // call that made it.
    const RenderOptions& options_;
    double dx_ = 0, dy_ = 0;
    std::int32_t fontId_ = 0;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    QColor colour_;
    // Right edge of the last text box in millimetres; 0 means there is none yet, and then no text
    // is shifted.
    double prevRight_ = 0;
    double prevY_ = 0;
};

}  // namespace

void RenderPage(const PageDocument& document, int pageIndex, QPainter& painter, double pixelsPerMm,
                const RenderOptions& options) {
    // An index out of range or an unusable scale, NaN included, draws nothing and reports nothing.
    if (pageIndex < 0 || pageIndex >= document.PageCount() || !(pixelsPerMm > 0))
        return;
    const Page& page = document.Pages()[static_cast<size_t>(pageIndex)];
    painter.save();
    // Rules and boxes cover whole device pixels, as on the printer.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PageDrawer drawer(document, page, painter, pixelsPerMm, options);
    // Without a template for following pages, the first page's template serves every page.
    if (pageIndex == 0 || document.FollowingPagesTemplate().isEmpty()) {
        drawer.DrawStream(document.FirstPageTemplate());
    } else {
        drawer.DrawStream(document.FollowingPagesTemplate());
    }
    drawer.DrawStream(document.EveryPageTemplate());
    // Comes last so that the page's own content lies over both templates.
    drawer.DrawStream(page.records);
    painter.restore();
}

}  // namespace quarin::reports
