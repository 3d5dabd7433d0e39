#include "app/reports/page_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

#include "reports/page_document.h"
#include "reports/page_output.h"

namespace quarin::reports {

class PageView::Canvas final : public QWidget {
public:
    explicit Canvas(PageView& view) : QWidget(&view), view_(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!view_.image_.isNull())
            painter.drawImage(0, 0, view_.image_);
    }

private:
    PageView& view_;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(*this)) {
    setObjectName(QStringLiteral("PageView"));
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setWidget(canvas_);
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
}

PageView::~PageView() = default;

void PageView::ShowPage(const PageDocument* document, int pageIndex) {
    document_ = document;
    pageIndex_ = pageIndex;
    Redraw();
}

void PageView::ZoomDown() {
    if (zoom_.ZoomDown())
        Redraw();
}

void PageView::ZoomUp() {
    if (zoom_.ZoomUp())
        Redraw();
}

// The room is what the view offers without scroll bars, less the bar that
// the fitted page will need across the other direction. Working it out
// beforehand matters: scroll bars come and go only when the view next lays
// itself out, after the page has been drawn.
void PageView::FitHeight() {
    const QSize page = PageSizeAt100();
    if (page.isEmpty())
        return;
    const QSize room = maximumViewportSize();
    int height = room.height();
    if (static_cast<double>(page.width()) * height / page.height() > room.width())
        height -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    zoom_.Fit(height, page.height());
    Redraw();
}

void PageView::FitWidth() {
    const QSize page = PageSizeAt100();
    if (page.isEmpty())
        return;
    const QSize room = maximumViewportSize();
    int width = room.width();
    if (static_cast<double>(page.height()) * width / page.width() > room.height())
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    zoom_.Fit(width, page.width());
    Redraw();
}

void PageView::SetZoomPercent(double percent) {
    zoom_.SetPercent(percent);
    Redraw();
}

double PageView::ScreenDpi() const {
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

QSize PageView::PageSizeAt100() const {
    if (document_ == nullptr)
        return {};
    const double s = ScreenDpi() / 25.4;
    const double width = document_->Landscape() ? document_->PageHeight() : document_->PageWidth();
    const double height = document_->Landscape() ? document_->PageWidth() : document_->PageHeight();
    return {std::max(1, static_cast<int>(std::lround(width * s))),
            std::max(1, static_cast<int>(std::lround(height * s)))};
}

void PageView::Redraw() {
    if (document_ == nullptr || pageIndex_ < 0 || pageIndex_ >= document_->PageCount()) {
        image_ = QImage();
        canvas_->resize(0, 0);
    } else {
        // Pages are drawn at whole dots per inch; the last fraction of the zoom
        // is a resampling by less than a percent, so a fitted page fits exactly.
        const double exactDpi = ScreenDpi() * zoom_.Factor();
        const int dpi = std::max(1, static_cast<int>(std::ceil(exactDpi)));
        image_ = RenderPageImage(*document_, pageIndex_, dpi);
        const QSize target(
            std::max(1, static_cast<int>(std::lround(PageSizeAt100().width() * zoom_.Factor()))),
            std::max(1, static_cast<int>(std::lround(PageSizeAt100().height() * zoom_.Factor()))));
        if (!image_.isNull() && image_.size() != target) {
            image_ = image_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        canvas_->resize(image_.size());
    }
    canvas_->update();
    emit ZoomChanged();
}

}  // namespace quarin::reports
