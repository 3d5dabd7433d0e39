/*
 * Writes report script lines, turning each layout request into one or more commands with
 * zero-filled arguments. The lines pile up in call order, and that order matters: a position or
 * colour applies to what is added after it. Widths of the fields must match the columns the script
 * interpreter reads.
 */
#include "reports/script_lines.h"

#include "base/text_helpers.h"

namespace quarin::reports {

void ScriptLines::MoveTo(int x, int y) {
    MoveX(x);
    Add(QStringLiteral("YY") + ZeroPad(y, 3));
}

void ScriptLines::MoveX(int x) {
    // The form generator has always filled the field on the left of the
    // signed text, so -3 becomes "0-3", which the interpreter reads as 0.
    Add(QStringLiteral("XX") + QString::number(x).rightJustified(3, u'0'));
}

void ScriptLines::MoveDown(int dy) {
    Add(QStringLiteral("Y+") + ZeroPad(dy, 3));
}

// Font(10, true) writes "ZE010b"; without bold the style field is left off.
void ScriptLines::Font(int size, bool bold) {
    Add(QStringLiteral("ZE") + ZeroPad(size, 3) + (bold ? QStringLiteral("b") : QString()));
}

void ScriptLines::Text(const QString& text) {
    Add(QStringLiteral("T+") + text);
}

void ScriptLines::TextAt(int x, int y, const QString& text) {
    MoveTo(x, y);
    Text(text);
}

void ScriptLines::Left(int width, const QString& text) {
    Add(QStringLiteral("TL") + ZeroPad(width, 3) + text);
}

void ScriptLines::Right(int width, const QString& text) {
    Add(QStringLiteral("TR") + ZeroPad(width, 3) + text);
}

void ScriptLines::Centre(int width, const QString& text) {
    Add(QStringLiteral("TC") + ZeroPad(width, 3) + text);
}

// Box(10, 20, 50, 5) writes "XX010", "YY020" and "RA050005". Width and height must each fit three
// digits, because the height is read from column 6.
void ScriptLines::Box(int x, int y, int width, int height) {
    MoveTo(x, y);
    Add(QStringLiteral("RA") + ZeroPad(width, 3) + ZeroPad(height, 3));
}

void ScriptLines::FilledBox(int x, int y, int width, int height) {
    MoveTo(x, y);
    Add(QStringLiteral("RF") + ZeroPad(width, 3) + ZeroPad(height, 3));
}

// Needs no padding, as the number is the last thing on its line.
void ScriptLines::Colour(std::int32_t colour) {
    Add(QStringLiteral("RC") + QString::number(colour));
}

// "XY" must come first: it sets the point from which "LL" draws.
void ScriptLines::LineTenths(int x1, int y1, int x2, int y2) {
    Add(QStringLiteral("XY") + ZeroPad(x1, 4) + ZeroPad(y1, 4));
    Add(QStringLiteral("LL") + ZeroPad(x2, 4) + ZeroPad(y2, 4));
}

// With red 235, green 255 and redStop 255 the boxes get (235, 255), (245, 255), (255, 255) and
// (255, 245). Red is tested before it is raised, so it lands exactly on redStop only when the
// distance is a multiple of 10. Position and colour are written anew for each box because
// `boxLine` carries just the size.
void ScriptLines::ColourRamp(const ColourRampPlan& plan, const QString& boxLine) {
    int red = plan.red;
    int green = plan.green;
    for (int i = 0; i < plan.count; ++i) {
        MoveTo(plan.x + plan.pitch * i, plan.y);
        Colour(red + 256 * green);
        Add(boxLine);
        if (red < plan.redStop)
            red += 10;
        else
            green -= 10;
    }
}

// A count of zero or less adds nothing.
void ScriptLines::NewLine(int count) {
    for (int i = 0; i < count; ++i)
        Add(QStringLiteral("NL"));
}

}  // namespace quarin::reports
