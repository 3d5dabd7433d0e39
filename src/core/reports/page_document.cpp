/*
 * Turns layout calls into drawing records in mm and appends them to the last page. The cursor,
 * pen, font and line height live in state_ between calls, so fonts and pens must be set before the
 * output they apply to. The cursor is relative to the margins, which are added when a record is
 * written; a later margin change leaves existing records where they are. Line height is settled
 * late: moving to another line marks it pending, and the next text, vertical rule or line feed
 * takes it from the current font.
 */
#include "reports/page_document.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/date_time_text.h"
#include "reports/report_script.h"

namespace quarin::reports {
namespace {

constexpr int kPictureJpegQuality = 90;

// Brings spellings of a style to one form, so "schräg" and "SCHRAEG" both become "SCHRAEG" and
// share a font entry. Upper case comes first so that small umlauts are caught too.
QString NormalizedStyle(const QString& style) {
    QString out = style.toUpper();
    out.replace(u'Ä', QStringLiteral("AE"));
    out.replace(u'Ö', QStringLiteral("OE"));
    out.replace(u'Ü', QStringLiteral("UE"));
    out.replace(u'ß', QStringLiteral("SS"));
    return out;
}

// JPEG has no transparency: transparent parts of a logo become paper white
// instead of black.
QByteArray EncodeJpeg(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is handed to the writer.
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kPictureJpegQuality);
    // An empty array signals the failure, and PutPicture then writes no record.
    if (!writer.write(flat))
        return {};
    return jpeg;
}

}  // namespace

PageDocument::PageDocument() : clock_(&SystemClock::Instance()) {
    ResetDocument();
}

// Returns to an A4 portrait page with default margins. The script state, the clock and the text
// metrics are left as they are.
void PageDocument::ResetDocument() {
    title_.clear();
    left_ = 15;
    top_ = 20;
    right_ = 15;
    bottom_ = 20;
    pageWidth_ = 210;
    pageHeight_ = 297;
    landscape_ = false;
    // One font and one page must exist from the start, because later code calls back() on both
    // lists without testing for empty.
    fonts_.assign(1, tfnt{});
    firstPageTemplate_.clear();
    followingPagesTemplate_.clear();
    everyPageTemplate_.clear();
    pages_.assign(1, Page{1, {}});
    stringCount_ = 0;
    pictureCount_ = 0;
    reserved_ = 0;
    layout_ = RecordLayout::Version2;
    // The whole state starts afresh, the pending line height included: a
    // report must not lay out differently depending on how the previous
    // report happened to end.
    state_ = LayoutState{};
}

void PageDocument::BeginDocument(const QString& title) {
    ResetDocument();
    title_ = title;
}

// Callers check the pending flag first, since on a settled line this could lower a height that a
// bigger font had already raised.
void PageDocument::SetLineHeightFromFont() {
    state_.LineHeight = LineHeightForPoints(fonts_[static_cast<size_t>(state_.FontIndex)].size);
    state_.LineHeightPending = false;
}

double PageDocument::MeasureMm(const QString& text) const {
    return metrics_.WidthMm(fonts_[static_cast<size_t>(state_.FontIndex)], text);
}

// Only a text that consists entirely of the placeholder is replaced; "Datum: \DA" stays unchanged.
// The clock is read once, so the date and time of "\DT" belong to the same moment.
QString PageDocument::ExpandDatePlaceholder(const QString& text) const {
    if (text != u"\\DA" && text != u"\\DT" && text != u"\\TI")
        return text;
    const QDateTime now = clock_->Now();
    const QString time = now.time().toString(QStringLiteral("HH:mm:ss"));
    if (text == u"\\DA")
        return DisplayDate(now.date());
    if (text == u"\\TI")
        return time;
    return DisplayDate(now.date()) + u' ' + time;
}

void PageDocument::AppendToCurrentPage(const PageRecord& record) {
    AppendRecord(pages_.back().records, record, layout_);
}

void PageDocument::PutText(const QString& rawText, TextAlign align, double fieldWidth) {
    const QString text = ExpandDatePlaceholder(rawText);
    LayoutState& s = state_;
    s.DocumentEmpty = false;
    if (s.LineHeightPending)
        SetLineHeightFromFont();
    if (s.FrameMode)
        s.ExtraSpace = 0.5;
    // Read before it is cleared, so the record tells whether the preceding text was flowing, not
    // this one.
    const bool followsFlowing = s.AfterFlowingText;
    s.AfterFlowingText = false;

    const double textWidth = MeasureMm(text);
    double width = fieldWidth;
    // A field width of 0 asks for the natural width. A 20 mm text gets 20.5 mm, which makes room
    // for the 0.5 mm by which left-aligned text is set in.
    if (width == 0)
        width = textWidth + 0.5;
    const double inset = s.FrameMode ? 0.5 : 0;
    double start = 0;
    // With the cursor at 10, a width of 40 and a text of 20, left starts at 10.5, right at 29.2
    // and centre at 20. Frame mode moves left to 11 and right to 28.7 but leaves centre alone.
    switch (align) {
        case TextAlign::Left:
            start = s.CursorX + 0.5 + inset;
            break;
        case TextAlign::Right:
            start = s.CursorX + width - textWidth - 0.8 - inset;
            break;
        case TextAlign::Centre:
            start = s.CursorX + (width - textWidth) / 2;
            break;
        case TextAlign::Flowing:
            start = s.CursorX + 0.5 + inset;
            s.AfterFlowingText = true;
            break;
    }

    TextRecord record;
    record.x = s.CursorX + left_;
    record.y = s.CursorY + top_;
    record.textX = start + left_;
    // Flowing text is recorded without a width, yet the cursor still advances by the computed one,
    // so the next text follows it.
    record.width = align == TextAlign::Flowing ? 0 : width;
    record.height = s.LineHeight + s.ExtraSpace;
    record.penWidth = s.PenWidth;
    record.fontId = fonts_[static_cast<size_t>(s.FontIndex)].id;
    record.frame = s.FrameMode;
    record.text = text;
    record.afterFlowing = followsFlowing;
    AppendToCurrentPage(record);

    ++stringCount_;
    s.CursorX += width;
}

void PageDocument::PutRule(RuleDirection direction, double length) {
    LayoutState& s = state_;
    s.DocumentEmpty = false;
    const double x = s.CursorX + left_;
    const double y = s.CursorY + top_;
    if (direction == RuleDirection::Vertical) {
        // The height must be settled before a length of 0 can stand for the full height of the
        // line.
        if (s.LineHeightPending)
            SetLineHeightFromFont();
        if (length == 0)
            length = s.LineHeight + s.ExtraSpace;
        AppendToCurrentPage(VerticalRuleRecord{x, y, length, s.PenWidth, s.PenColour});
    } else {
        // Assigned rather than added, so several rules on one line still push the next line down
        // by only 0.5 mm. Neither kind of rule moves the cursor.
        s.ExtraSpace = 0.5;
        AppendToCurrentPage(HorizontalRuleRecord{x, y, length, s.PenWidth, s.PenColour});
    }
}

void PageDocument::PutLine(double x1, double y1, double x2, double y2) {
    if (y1 == -1)
        y1 = state_.CursorY;
    if (y2 == -1)
        y2 = state_.CursorY;
    AppendToCurrentPage(LineRecord{x1 + left_, y1 + top_, x2 + left_, y2 + top_, state_.PenWidth,
                                   state_.PenColour});
}

void PageDocument::PutBox(double x, double y, double width, double height) {
    if (x <= kKeepCoordinate)
        x = state_.CursorX;
    if (y <= kKeepCoordinate)
        y = state_.CursorY;
    AppendToCurrentPage(BoxRecord{x + left_, y + top_, width, height, state_.PenWidth,
                                  state_.PenColour, state_.FillColour});
}

// The picture is decoded and stored in the record as JPEG, so the document no longer needs the
// file afterwards. Each failure returns before anything is appended or counted, and the cursor
// stays where it is.
bool PageDocument::PutPicture(const QString& fileName, double boxWidth, double boxHeight) {
    if (!QFileInfo(fileName).isFile())
        return false;
    QImageReader reader(fileName);
    // Rotation noted in the file's metadata is applied to the pixels now, because the newly
    // encoded JPEG does not carry it.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    PictureRecord record;
    record.jpeg = EncodeJpeg(picture);
    if (record.jpeg.isEmpty())
        return false;
    record.x = state_.CursorX + left_;
    record.y = state_.CursorY + state_.ExtraSpace + top_;
    record.width = boxWidth;
    record.height = boxHeight;
    AppendToCurrentPage(record);
    ++pictureCount_;
    return true;
}

// An entry is reused only when name, size, colour and normalised style all match. FontIndex is a
// position in the list, whereas text records keep the font's id.
void PageDocument::SelectFont(const QString& name, int size, std::int32_t colour,
                              const QString& style) {
    const QString wanted = NormalizedStyle(style);
    const auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const tfnt& f) {
        return f.name == name && f.size == size && f.style == wanted && f.colour == colour;
    });
    if (found != fonts_.end()) {
        state_.FontIndex = static_cast<int>(found - fonts_.begin());
    } else {
        fonts_.push_back(tfnt{fonts_.back().id + 1, name, size, wanted, colour});
        state_.FontIndex = static_cast<int>(fonts_.size()) - 1;
    }
    // A bigger font on a settled line makes the line taller, a smaller one
    // never lowers it; a pending line takes its height from the next text.
    if (!state_.LineHeightPending)
        state_.LineHeight = std::max(state_.LineHeight, LineHeightForPoints(size));
}

void PageDocument::MoveTo(double x, double y) {
    LayoutState& s = state_;
    if (x > kKeepCoordinate)
        s.CursorX = x;
    if (y > kKeepCoordinate) {
        // A vertical move under 1 mm counts as staying on the line: from 50 to 50.4 keeps its
        // height, while from 50 to 56 starts a new line whose height is pending.
        if (std::abs(y - s.CursorY) >= 1) {
            s.LineHeightPending = true;
            s.LineHeight = 1;
            s.ExtraSpace = 0;
        }
        s.CursorY = y;
    }
    s.AfterFlowingText = false;
}

void PageDocument::MoveBy(double dx, double dy) {
    LayoutState& s = state_;
    s.CursorX += dx;
    // The same 1 mm rule as in MoveTo, applied to the distance itself.
    if (std::abs(dy) >= 1) {
        s.LineHeightPending = true;
        s.LineHeight = 1;
        s.ExtraSpace = 0;
    }
    s.CursorY += dy;
    s.AfterFlowingText = false;
}

// A count below 1 still gives one line. Each further line is pending when its turn comes, so empty
// lines are as high as the current font demands.
void PageDocument::NewLine(int count) {
    LayoutState& s = state_;
    s.DocumentEmpty = false;
    s.AfterFlowingText = false;
    for (int i = 0; i < std::max(1, count); ++i) {
        if (s.LineHeightPending)
            SetLineHeightFromFont();
        s.CursorY += s.LineHeight + s.ExtraSpace;
        s.CursorX = 0;
        s.LineHeight = 1;
        s.ExtraSpace = 0;
        s.LineHeightPending = true;
        // On A4 with 20 mm margins the printable height is 257 mm, so the page breaks once the
        // cursor is below 255. Lines still to come then continue on the new page.
        if (s.AutomaticPageBreak && PrintableHeight() < s.CursorY + 2)
            PageBreak(0);
    }
}

void PageDocument::PageBreak(double room) {
    LayoutState& s = state_;
    // A document never starts with an empty page.
    if (s.DocumentEmpty)
        return;
    // With 257 mm printable and a room of 30, the page is kept while the cursor is above 227.
    if (room > 0.001 && PrintableHeight() - room > s.CursorY)
        return;
    pages_.push_back(Page{static_cast<std::int32_t>(pages_.size()) + 1, {}});
    // Only position and line height start afresh; font, pen and frame mode carry over to the new
    // page.
    s.CursorX = 0;
    s.CursorY = s.NewPageStartY;
    s.LineHeight = 1;
    s.ExtraSpace = 0;
    s.LineHeightPending = true;
    s.AfterFlowingText = false;
}

void PageDocument::SetMargin(QChar side, double value) {
    if (side == u'L') {
        left_ = value;
    } else if (side == u'T') {
        top_ = value;
    } else if (side == u'R') {
        right_ = value;
    } else if (side == u'B') {
        bottom_ = value;
    }
    // All four margins are limited after each call, each one by itself: on A4 left and right reach
    // at most 200, top and bottom at most 287.
    left_ = std::min(left_, pageWidth_ - 10);
    right_ = std::min(right_, pageWidth_ - 10);
    top_ = std::min(top_, pageHeight_ - 10);
    bottom_ = std::min(bottom_, pageHeight_ - 10);
}

void PageDocument::RunScriptLine(QStringView line) {
    // The qualifier is needed because the member's name hides the free function.
    reports::RunScriptLine(*this, line);
}

const tfnt& PageDocument::FontById(std::int32_t id) const {
    for (const tfnt& f : fonts_) {
        if (f.id == id)
            return f;
    }
    return fonts_.front();
}

}  // namespace quarin::reports
