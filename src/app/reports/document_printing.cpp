/*
 * Prints the chosen sheets of a page document as one job. The printer is set up before the painter
 * begins, since page settings belong to the job being started; then each entry of the sheet list
 * is rendered in turn. False means the job could not be begun, continued or ended.
 */
#include "app/reports/document_printing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "app/reports/output_view_state.h"
#include "reports/output_options.h"
#include "reports/page_document.h"
#include "reports/page_renderer.h"

namespace quarin::reports {

bool PrintDocument(QPrinter& printer, const PageDocument& document, bool allPages, int currentIndex,
                   int copies, const OutputSettings& options) {
    printer.setPageOrientation(document.Landscape() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    printer.setDocName(document.Title());
    // Drawing from the paper's corner: layout positions are paper positions,
    // and the offsets of the options remain for printers whose driver
    // reports its unprintable edge wrongly.
    printer.setFullPage(true);

    const std::vector<int> sheets =
        PrintSheets(document.PageCount(), currentIndex, allPages, copies);
    // Nothing to print counts as success, and no job is started.
    if (sheets.empty())
        return true;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Dots per inch over 25.4 mm: 600 dpi gives about 23.6 pixels per mm.
    const double pixelsPerMm = printer.resolution() / 25.4;
    RenderOptions render;
    render.printing = true;
    render.offsetLeftMm = options.offsetLeft;
    render.offsetTopMm = options.offsetTop;
    bool firstSheet = true;
    for (int page : sheets) {
        // begin() already opened the first page.
        if (!firstSheet && !printer.newPage()) {
            painter.end();
            return false;
        }
        firstSheet = false;
        painter.save();
        RenderPage(document, page, painter, pixelsPerMm, render);
        painter.restore();
    }
    return painter.end();
}

}  // namespace quarin::reports
