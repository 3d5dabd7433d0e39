#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace quarin {

// Text sizes as the window's fonts measure them; tests use fixed metrics.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual QSize TextSize(const QString& text, int pointSize, bool bold) const = 0;
};

struct NoticeLabel {
    int x = 0, y = 0, width = 0, height = 0;
    QString text;
    int pointSize = 10;
    bool bold = false;
    unsigned colour = 0;  // 0x00BBGGRR
    bool rightAligned = false;
};

struct NoticeRule {
    int x = 0, y = 0, length = 0;
};

struct NoticeButton {
    int number = 0;  // 1..4
    int x = 0, y = 0;
    QString caption;
};

// The notice window's content laid out from its markup: labels, rules and
// buttons, and the window's size.
struct NoticeLayout {
    static constexpr int kButtonWidth = 150;

    std::vector<NoticeLabel> labels;
    std::vector<NoticeRule> rules;
    std::vector<NoticeButton> buttons;  // the last placement of each number wins
    int width = 0;
    int height = 0;
};

// The markup: the lines are joined, control characters dropped, and the
// result split at "|" into tokens whose first letter is the command (T text,
// N new line, S font, C colour, F field, X, Y position, L rule, B button).
NoticeLayout LayoutNotice(const QStringList& lines, const TextMetrics& metrics, int screenHeight);

}  // namespace quarin
