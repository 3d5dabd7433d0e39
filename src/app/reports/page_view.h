#pragma once

#include <QImage>
#include <QScrollArea>

#include "app/reports/output_view_state.h"

namespace quarin::reports {

class PageDocument;

// A zoomable view of one page of a document. The output window shows its
// pages in its own view; the measurement view embeds one and lets the output
// window show the report there. The page is drawn at the screen's
// resolution times the zoom, so text stays sharp at every zoom.
class PageView final : public QScrollArea {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // Shows page `pageIndex` of `document` (not owned; nullptr shows nothing).
    // Call again whenever the document changed.
    void ShowPage(const PageDocument* document, int pageIndex);
    int PageIndex() const { return pageIndex_; }

    const PageZoom& Zoom() const { return zoom_; }
    void ZoomDown();
    void ZoomUp();
    void FitHeight();
    void FitWidth();
    void SetZoomPercent(double percent);

    // The page as it is drawn now (for tests and the picture of the view).
    const QImage& PageImage() const { return image_; }
    // Pixels of the page at 100 % on this screen.
    QSize PageSizeAt100() const;

signals:
    void ZoomChanged();

private:
    void Redraw();
    double ScreenDpi() const;

    class Canvas;
    Canvas* canvas_;  // owned by the scroll area
    const PageDocument* document_ = nullptr;
    int pageIndex_ = 0;
    PageZoom zoom_;
    QImage image_;
};

}  // namespace quarin::reports
