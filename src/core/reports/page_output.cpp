/*
 * Draws pages onto a bitmap or into a PDF and builds the names of exported picture files. Both
 * outputs swap width and height for landscape, turn millimetres into pixels with dpi / 25.4, draw
 * the outline and leave the content to RenderPage().
 */
#include "reports/page_output.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "reports/page_document.h"
#include "reports/page_renderer.h"

namespace quarin::reports {
namespace {

// Page sizes come from page files too: a sheet is drawn at most a metre wide.
int PixelsFor(double mm, double pixelsPerMm) {
    // Written as a negation so that NaN is caught too. The result is at least 1, so neither side
    // of a bitmap becomes zero.
    if (!(mm > 0))
        return 1;
    // 210 mm at 150 dpi is 210 * 5.9055, rounded to 1240 pixels.
    return std::max(1, qRound(std::min(mm, 1000.0) * pixelsPerMm));
}

void Outline(QPainter& painter, int width, int height) {
    // Width 0 is a cosmetic pen: one pixel wide even under the scaling WritePdf() applies.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, height - 1);
}

}  // namespace

QImage RenderPageImage(const PageDocument& document, int pageIndex, int dpi) {
    const double s = dpi / 25.4;
    const double width = document.Landscape() ? document.PageHeight() : document.PageWidth();
    const double height = document.Landscape() ? document.PageWidth() : document.PageHeight();
    const int w = PixelsFor(width, s);
    const int h = PixelsFor(height, s);
    QImage image(w, h, QImage::Format_RGB32);
    // A bitmap that could not be allocated goes back as a null image; callers must check for it.
    if (image.isNull())
        return image;
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined content, so it must be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    Outline(painter, w, h);
    RenderPage(document, pageIndex, painter, s);
    return image;
}

bool WritePdf(const PageDocument& document, const QString& fileName, int resolutionDpi) {
    QPdfWriter writer(fileName);
    writer.setTitle(document.Title());
    writer.setCreator(QStringLiteral("QUARIN"));
    writer.setResolution(resolutionDpi);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    document.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double s = writer.resolution() / 25.4;
    const QRect paper = writer.pageLayout().fullRectPixels(writer.resolution());
    const double width = document.Landscape() ? document.PageHeight() : document.PageWidth();
    const double height = document.Landscape() ? document.PageWidth() : document.PageHeight();
    for (int i = 0; i < document.PageCount(); ++i) {
        // begin() has already opened the first page; a call for i = 0 would put a blank sheet in
        // front.
        if (i > 0 && !writer.newPage())
            return false;
        // Without save and restore the scale factors would multiply from page to page. An A3
        // portrait page, 297 by 420 mm, gets about 0.707 in both directions.
        painter.save();
        // A document of another paper size is fitted onto the A4 sheet.
        if (width > 0 && height > 0)
            painter.scale(paper.width() / (width * s), paper.height() / (height * s));
        Outline(painter, PixelsFor(width, s), PixelsFor(height, s));
        RenderPage(document, i, painter, s);
        painter.restore();
    }
    return painter.end();
}

QString PictureBaseName(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype nameStart = slash + 1;
    // Without a dot this is -1 and the name comes back unchanged. "a.b/report" also stays whole,
    // while "out/page.v2.pdf" becomes "out/page.v2".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in a folder name or a leading dot of the name is no extension.
    if (dot <= nameStart)
        return fileName;
    return fileName.left(dot);
}

QString PicturePageFileName(const QString& baseName, int pageNumber) {
    // Three digits are a minimum: 7 gives "_007", 1234 gives "_1234".
    return baseName + u'_' + QStringLiteral("%1").arg(pageNumber, 3, 10, QChar(u'0')) +
           QStringLiteral(".JPG");
}

}  // namespace quarin::reports
