/*
 * Turns notice markup into positioned labels, rules and buttons. LayoutNotice cleans and splits
 * the text, then feeds the tokens in order to a Layouter, which works like a pen: position, font,
 * colour and field width stay in force until a later token changes them. Whatever is placed also
 * raises the widest extent, from which Finish derives the window width. Finish moves the layout
 * out, so it must come last and only once.
 */
#include "shell/notice_markup.h"

#include <algorithm>
#include <cmath>

#include "base/text_helpers.h"

namespace quarin {
namespace {

constexpr int kLeft = 20;
constexpr int kTop = 10;
constexpr int kButtonGap = 10;
constexpr int kRuleGapAbove = 2;
constexpr int kRuleGapBelow = 5;
constexpr int kDefaultPointSize = 10;

int Number(const QString& text) {
    return static_cast<int>(ParseIntLenient(text));
}

int LineHeightFor(int pointSize) {
    return static_cast<int>(std::lround(pointSize * 1.8));
}

class Layouter {
public:
    explicit Layouter(const TextMetrics& metrics) : metrics_(metrics) {}

    void Run(const QString& command, const QString& arg) {
        // Commands work in either letter case, and an unknown letter is skipped without an error.
        const QChar c = command.isEmpty() ? QChar() : command.front().toUpper();
        switch (c.unicode()) {
            case u'T':
                Text(arg.left(200));
                break;
            case u'N':
                // The height of the line just ended is kept, so several N in a row each move down
                // by the same amount.
                y_ += lineHeight_;
                x_ = kLeft;
                firstItem_ = true;
                break;
            case u'S':
                // "SB12" means bold at 12 points. A first letter other than B switches bold off,
                // and a size of 0 becomes 10.
                bold_ = arg.left(1).toUpper() == QStringLiteral("B");
                pointSize_ = Number(arg.mid(1, 4));
                if (pointSize_ == 0)
                    pointSize_ = kDefaultPointSize;
                break;
            case u'C':
                colour_ = static_cast<unsigned>(ParseIntLenient(arg.left(20)));
                break;
            case u'F':
                // "FR80" makes the following texts right-aligned in fields 80 wide. A width of 0
                // returns to the measured width.
                rightAligned_ = arg.left(1).toUpper() == QStringLiteral("R");
                fixedWidth_ = Number(arg.mid(1, 4));
                break;
            case u'X':
                // X counts from the left margin, so "X100" puts the pen at 120, while Y is added
                // to the current height.
                x_ = Number(arg) + kLeft;
                break;
            case u'Y':
                y_ += Number(arg);
                break;
            case u'L':
                Rule(Number(arg.left(3)));
                break;
            case u'B':
                Button(arg);
                break;
            default:
                break;
        }
    }

    NoticeLayout Finish(int screenHeight) {
        // With the pen at 200 on a screen 900 high this is min(320, 800) = 320; long notices are
        // capped at 100 less than the screen.
        layout_.height = std::min(y_ + 120, screenHeight - 100);
        layout_.width = widest_ + 40;
        return std::move(layout_);
    }

private:
    void Text(const QString& text) {
        NoticeLabel label;
        label.x = x_;
        label.y = y_;
        label.text = text;
        label.pointSize = pointSize_;
        label.bold = bold_;
        label.colour = colour_;
        label.rightAligned = rightAligned_;
        const QSize size = metrics_.TextSize(text, pointSize_, bold_);
        // A fixed field does not grow with its text, so the next item starts at the field's end
        // even when the text is wider.
        label.width = fixedWidth_ > 0 ? fixedWidth_ : size.width();
        label.height = size.height();
        x_ += label.width;
        const int height = LineHeightFor(pointSize_);
        // The first text sets the line height, even to a smaller one; later texts can only raise
        // it. A 10 point text after a 20 point one leaves the line at 36.
        if (firstItem_ || lineHeight_ < height)
            lineHeight_ = height;
        firstItem_ = false;
        widest_ = std::max(widest_, x_);
        layout_.labels.push_back(std::move(label));
    }

    void Rule(int length) {
        // The rule goes below the current line: with the pen at 10 and a line height of 18 it is
        // drawn at 30, and the next item starts at 35.
        y_ += lineHeight_ + kRuleGapAbove;
        layout_.rules.push_back({kLeft, y_, length});
        widest_ = std::max(widest_, length + kLeft);
        y_ += kRuleGapBelow;
        x_ = kLeft;
        firstItem_ = true;
    }

    void Button(const QString& arg) {
        // Anything but a digit converts to 0 and is dropped by the range check.
        const int number = arg.left(1).toInt();
        if (number < 1 || number > 4)
            return;
        NoticeButton button{number, x_, y_, arg.mid(1, 200)};
        auto& buttons = layout_.buttons;
        // An earlier button of the same number is removed, but the pen and the widest extent keep
        // the room it took.
        buttons.erase(
            std::remove_if(buttons.begin(), buttons.end(),
                           [number](const NoticeButton& b) { return b.number == number; }),
            buttons.end());
        buttons.push_back(std::move(button));
        // The line height is left alone, so a following N moves down by the text height, not by
        // that of the button.
        x_ += NoticeLayout::kButtonWidth + kButtonGap;
        widest_ = std::max(widest_, x_);
    }

    const TextMetrics& metrics_;
    NoticeLayout layout_;
    int x_ = kLeft;
    int y_ = kTop;
    // Used by an N or a rule that comes before the first text.
    int lineHeight_ = 14;
    bool firstItem_ = true;
    int pointSize_ = kDefaultPointSize;
    bool bold_ = false;
    unsigned colour_ = 0;
    int fixedWidth_ = 0;
    bool rightAligned_ = false;
    int widest_ = 0;
};

}  // namespace

NoticeLayout LayoutNotice(const QStringList& lines, const TextMetrics& metrics, int screenHeight) {
    QString joined;
    for (const QString& line : lines)
        joined += line + QStringLiteral("\r\n");
    QString clean;
    clean.reserve(joined.size());
    // This also drops the line ends added above, so a token may run on from one line into the
    // next.
    for (const QChar ch : joined)
        if (ch.unicode() >= 32)
            clean += ch;

    Layouter layouter(metrics);
    // The bar cannot appear inside a text, as there is no way to escape it.
    for (const QString& token : clean.split(u'|')) {
        if (token.isEmpty())
            continue;
        layouter.Run(token.left(1), token.mid(1));
    }
    return layouter.Finish(screenHeight);
}

}  // namespace quarin
