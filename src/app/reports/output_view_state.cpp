/*
 * Computes zoom steps, button states, scroll positions and the order of printed pages without
 * touching a widget. The output window feeds in its page index and count and copies the results to
 * its controls. Indexes are 0-based throughout, and an empty document is handled without an error.
 */
#include "app/reports/output_view_state.h"

#include <algorithm>
#include <cmath>

namespace quarin::reports {
namespace {

// Fitting a page into a tiny or huge window must not give a zoom the
// preview cannot draw.
constexpr double kMinFitPercent = 5;
constexpr double kMaxFitPercent = 400;

}  // namespace

// From 50 a step leads to 25 and the next is refused; a fitted 40 is refused straight away.
bool PageZoom::ZoomDown() {
    if (percent_ < kLowestForZoomDown)
        return false;
    percent_ -= kStep;
    return true;
}

bool PageZoom::ZoomUp() {
    if (percent_ > kHighestForZoomUp)
        return false;
    percent_ += kStep;
    return true;
}

// A 600 pixel view and an 800 pixel page give 75 percent. Sizes of zero or less keep the current
// zoom.
void PageZoom::Fit(int viewExtent, int imageExtent) {
    if (viewExtent <= 0 || imageExtent <= 0)
        return;
    SetPercent(100.0 * viewExtent / imageExtent);
}

void PageZoom::SetPercent(double percent) {
    percent_ = std::clamp(percent, kMinFitPercent, kMaxFitPercent);
}

QString PageZoom::Text() const {
    return QString::number(std::lround(percent_)) + QStringLiteral(" %");
}

PageNavigation NavigationFor(int currentIndex, int pageCount) {
    PageNavigation nav;
    // An empty document is shown as "1/1" with all four buttons off.
    const int count = std::max(pageCount, 1);
    const int index = std::clamp(currentIndex, 0, count - 1);
    nav.first = index > 0;
    nav.prior = index > 0;
    nav.next = index < count - 1;
    nav.last = index < count - 1;
    nav.pageText = QString::number(index + 1) + u'/' + QString::number(count);
    nav.scrollMaximum = std::max(count - 1, 1);
    nav.scrollPosition = index;
    return nav;
}

int PageIndexForScrollPosition(int position, int pageCount) {
    if (pageCount <= 0)
        return 0;
    if (position < 0 || position >= pageCount)
        return pageCount - 1;
    return position;
}

std::vector<int> PrintSheets(int pageCount, int currentIndex, bool allPages, int copies) {
    std::vector<int> sheets;
    if (pageCount <= 0)
        return sheets;
    const int passes = std::max(copies, 1);
    for (int copy = 0; copy < passes; ++copy) {
        if (allPages) {
            for (int page = 0; page < pageCount; ++page)
                sheets.push_back(page);
        } else {
            sheets.push_back(std::clamp(currentIndex, 0, pageCount - 1));
        }
    }
    return sheets;
}

}  // namespace quarin::reports
