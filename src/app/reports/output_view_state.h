#pragma once

#include <QString>
#include <vector>

// The rules of the output window's controls, apart from the widgets: which
// navigation buttons are live, what the page and zoom fields show, where the
// scroll bar stands, and which pages a print job puts on which sheets.
namespace quarin::reports {

// The preview's zoom in percent. The buttons step by 25 within 25 % to
// 225 %; fitting to the page's width or height may give any value between.
class PageZoom {
public:
    static constexpr double kStep = 25;
    static constexpr double kLowestForZoomDown = 50;  // a step down never goes below 25 %
    static constexpr double kHighestForZoomUp = 200;  // a step up never goes above 225 %

    double Percent() const { return percent_; }
    double Factor() const { return percent_ / 100.0; }
    // Whether the step changed anything.
    bool ZoomDown();
    bool ZoomUp();
    // The zoom at which `imageExtent` pixels fill `viewExtent` pixels.
    void Fit(int viewExtent, int imageExtent);
    void SetPercent(double percent);
    // The whole number followed by " %".
    QString Text() const;

private:
    double percent_ = 100;
};

struct PageNavigation {
    bool first = false;
    bool prior = false;
    bool next = false;
    bool last = false;
    QString pageText;        // "2/5"
    int scrollMaximum = 1;   // page count - 1, at least 1
    int scrollPosition = 0;  // page number - 1
};

// The controls for page `currentIndex` (0-based) of `pageCount`.
PageNavigation NavigationFor(int currentIndex, int pageCount);

// The page shown for a scroll bar position: the page with number position + 1,
// the last page when there is none.
int PageIndexForScrollPosition(int position, int pageCount);

// Page indexes in sheet order: for every copy (at least one) all pages in
// order, or the current page only.
std::vector<int> PrintSheets(int pageCount, int currentIndex, bool allPages, int copies);

}  // namespace quarin::reports
