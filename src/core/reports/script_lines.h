#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace quarin::reports {

// Builds report script lines for generators that lay out fixed forms.
// Positions are whole mm from the margins unless a method says tenths; each
// method writes exactly the lines the interpreter reads at fixed columns.
// A row of filled boxes whose colour r + 256 g starts at (red, green) and
// moves towards red: r grows by 10 per box until it reaches redStop, then g
// falls by 10 per box.
struct ColourRampPlan {
    int x, y;   // the first box
    int pitch;  // mm from box to box
    int count;
    int red, green;
    int redStop;
};

class ScriptLines {
public:
    void Title(const QString& title) { Add(QStringLiteral("TI") + title); }
    // Cursor to (x, y); a negative x is written zero-filled as the form
    // generator always has ("0-3"), which the interpreter reads as 0.
    void MoveTo(int x, int y);
    void MoveX(int x);
    void MoveDown(int dy);
    // "ZE": size in points, bold or not.
    void Font(int size, bool bold = false);
    // A flowing text at the cursor, or at (x, y).
    void Text(const QString& text);
    void TextAt(int x, int y, const QString& text);
    // A text in a field of `width` mm at the cursor: "TL", "TR", "TC".
    void Left(int width, const QString& text);
    void Right(int width, const QString& text);
    void Centre(int width, const QString& text);
    // "RA" outlined box and "RF" box outlined in the fill colour, at (x, y).
    void Box(int x, int y, int width, int height);
    void FilledBox(int x, int y, int width, int height);
    // "RC": the fill colour (and the outline of "RF" boxes).
    void Colour(std::int32_t colour);
    // A line between two points given in tenths of a mm ("XY" then "LL").
    void LineTenths(int x1, int y1, int x2, int y2);
    // The same in whole mm.
    void Line(int x1, int y1, int x2, int y2) { LineTenths(x1 * 10, y1 * 10, x2 * 10, y2 * 10); }
    // Each box written with `boxLine` (an "RF" line) after its colour.
    void ColourRamp(const ColourRampPlan& plan, const QString& boxLine);
    void NewLine(int count = 1);
    void PageBreak() { Add(QStringLiteral("PG")); }
    void Add(const QString& line) { lines_ << line; }

    const QStringList& Lines() const { return lines_; }

private:
    QStringList lines_;
};

}  // namespace quarin::reports
