#pragma once

#include <cstdint>

namespace quarin::reports {

// Height in mm of a line set in a font of `points` points.
inline double LineHeightForPoints(double points) {
    return points / 2.83 * 1.3;
}

// The layout cursor and the pens of a document. The cursor is relative to
// the top-left corner of the printable area (inside the margins).
struct LayoutState {
    double CursorX = 0;
    double CursorY = 0;
    double LineHeight = LineHeightForPoints(10);
    // Added below the current line by the next line break (0.5 after a rule).
    double ExtraSpace = 0;
    // The current line's height comes from the font of the next text.
    bool LineHeightPending = false;
    // Index into the document's font list.
    int FontIndex = 0;
    double PenWidth = 0.1;
    std::int32_t PenColour = 0;
    std::int32_t FillColour = 0xFFFFFF;
    bool DocumentEmpty = true;
    bool AfterFlowingText = false;
    double NewPageStartY = 0;
    bool FrameMode = false;
    bool AutomaticPageBreak = true;
};

}  // namespace quarin::reports
