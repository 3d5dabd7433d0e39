#pragma once

#include <QString>

class QPainter;

namespace quarin::reports {

class PageDocument;

struct RenderOptions {
    // Printing subtracts the printer's unprintable edge from every position.
    bool printing = false;
    double offsetLeftMm = 0;
    double offsetTopMm = 0;
    // Replaces "\CN" (the copy name of the print pass); empty when none is set.
    QString copyName;
};

// Draws page `pageIndex` (0-based) of `document` with `painter`, whose device
// has `pixelsPerMm` device pixels per millimetre in both axes and whose
// transformation maps device pixels. Preview, printer, PDF and pictures all
// draw through here. Rendering never changes the document.
void RenderPage(const PageDocument& document, int pageIndex, QPainter& painter, double pixelsPerMm,
                const RenderOptions& options = {});

}  // namespace quarin::reports
