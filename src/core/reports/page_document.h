#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "base/clock.h"
#include "reports/font_entry.h"
#include "reports/layout_state.h"
#include "reports/page_records.h"
#include "reports/script_state.h"
#include "reports/text_metrics.h"

namespace quarin::reports {

struct Page {
    std::int32_t number = 1;
    QByteArray records;
};

enum class TextAlign { Flowing, Left, Right, Centre };
enum class RuleDirection { Vertical, Horizontal };

// Coordinates at or below this value mean "keep the cursor's coordinate".
inline constexpr double kKeepCoordinate = -99;

// A laid-out report: pages of drawing records plus the fonts they refer to.
// Report generators fill it through the layout operations (or script lines);
// the output window draws, prints, exports and saves it. All lengths in mm.
class PageDocument {
public:
    PageDocument();

    // --- layout operations ---
    void ResetDocument();
    void BeginDocument(const QString& title);
    void PutText(const QString& text, TextAlign align, double fieldWidth);
    void PutRule(RuleDirection direction, double length);
    // Relative to the margins; a y of exactly -1 means CursorY.
    void PutLine(double x1, double y1, double x2, double y2);
    // Relative to the margins; kKeepCoordinate or less takes the cursor's coordinate.
    void PutBox(double x, double y, double width, double height);
    // Writes nothing when the file is missing or is no picture; true when written.
    bool PutPicture(const QString& fileName, double boxWidth, double boxHeight);
    void SelectFont(const QString& name, int size, std::int32_t colour, const QString& style);
    void SetPenWidth(double width) { state_.PenWidth = width; }
    void SetPenColour(std::int32_t colour) { state_.PenColour = colour; }
    void SetFillColour(std::int32_t colour) { state_.FillColour = colour; }
    void MoveTo(double x, double y);
    void MoveBy(double dx, double dy);
    void NewLine(int count = 1);
    // room 0: unconditional; else only when less than `room` mm is left on the page.
    void PageBreak(double room = 0);
    // side "L", "T", "R" or "B"; any other letter changes nothing.
    void SetMargin(QChar side, double value);
    // One report script line, with the interpreter state this document carries.
    void RunScriptLine(QStringView line);

    void SetFrameMode(bool on) { state_.FrameMode = on; }
    void SetAutomaticPageBreak(bool on) { state_.AutomaticPageBreak = on; }
    void SetLandscape(bool on) { landscape_ = on; }
    // The clock behind "\DA", "\DT" and "\TI"; not owned, must outlive the document.
    void SetClock(const Clock& clock) { clock_ = &clock; }

    // --- queries ---
    const QString& Title() const { return title_; }
    double LeftMargin() const { return left_; }
    double TopMargin() const { return top_; }
    double RightMargin() const { return right_; }
    double BottomMargin() const { return bottom_; }
    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    double PrintableHeight() const { return pageHeight_ - top_ - bottom_; }
    bool Landscape() const { return landscape_; }

    const std::vector<tfnt>& Fonts() const { return fonts_; }
    // The font with that id, else the first font.
    const tfnt& FontById(std::int32_t id) const;
    const std::vector<Page>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The page layout writes to: always the last one.
    int CurrentPageIndex() const { return PageCount() - 1; }
    const Page& CurrentPage() const { return pages_.back(); }
    int FontCount() const { return static_cast<int>(fonts_.size()); }
    std::int32_t StringCount() const { return stringCount_; }
    std::int32_t PictureCount() const { return pictureCount_; }
    std::int32_t ReservedCounter() const { return reserved_; }

    // Templates drawn beneath the pages' own records.
    const QByteArray& FirstPageTemplate() const { return firstPageTemplate_; }
    const QByteArray& FollowingPagesTemplate() const { return followingPagesTemplate_; }
    const QByteArray& EveryPageTemplate() const { return everyPageTemplate_; }
    RecordLayout Layout() const { return layout_; }

    const LayoutState& State() const { return state_; }
    const ScriptState& Script() const { return script_; }
    ScriptState& Script() { return script_; }

    // Appends a ready record to the current page (the layout operations use it).
    void AppendToCurrentPage(const PageRecord& record);

private:
    friend class PageFileReader;

    void SetLineHeightFromFont();
    double MeasureMm(const QString& text) const;
    QString ExpandDatePlaceholder(const QString& text) const;

    QString title_;
    double left_ = 15, top_ = 20, right_ = 15, bottom_ = 20;
    double pageWidth_ = 210, pageHeight_ = 297;
    bool landscape_ = false;
    std::vector<tfnt> fonts_;
    QByteArray firstPageTemplate_, followingPagesTemplate_, everyPageTemplate_;
    std::vector<Page> pages_;
    std::int32_t stringCount_ = 0;
    std::int32_t pictureCount_ = 0;
    std::int32_t reserved_ = 0;
    RecordLayout layout_ = RecordLayout::Version2;
    LayoutState state_;
    ScriptState script_;
    mutable TextMetrics metrics_;
    const Clock* clock_;
};

}  // namespace quarin::reports
