/*
 * Works out the message dialog's geometry, label text and title key as plain values, without
 * touching a window.
 */
#include "shell/message_layout.h"

#include <algorithm>

namespace quarin {

QuestionText QuestionLabelText(const QString& text) {
    static const QString kWrittenBreak = QStringLiteral("#13#10");
    const qsizetype at = text.indexOf(kWrittenBreak);
    if (at < 0)
        return {text, false};
    return {text.left(at) + u'\n' + text.mid(at + kWrittenBreak.size()), true};
}

QString ScreenLineBreaks(const QString& text) {
    QString out = text;
    // The pairs must go first: replacing single CRs first would turn each CR LF into two line
    // ends.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

MessageLayout LayoutMessage(MessageKind kind, QSize label, int screenWidth) {
    MessageLayout out;
    const int m = MessageLayout::kMargin;
    // A label 300 wide gives 54 + 300 + 20 = 374; one 100 wide gives 174 and is raised to 200.
    out.panelWidth =
        std::max(MessageLayout::kLabelLeft + label.width() + m, MessageLayout::kMinPanelWidth);
    const int buttonsTop = MessageLayout::kLabelTop + label.height() + m;
    if (kind == MessageKind::Question) {
        // Half the width of both buttons and the gap: (150 + 20) / 2 = 85. In a panel 374 wide,
        // Yes starts at 187 - 85 = 102 and No at 102 + 75 + 20 = 197, so the pair is centred.
        const int g = (MessageLayout::kButtonWidth * 2 + m) / 2;
        out.yesLeft = out.panelWidth / 2 - g;
        out.yesTop = buttonsTop;
        out.noLeft = out.yesLeft + MessageLayout::kButtonWidth + m;
        out.noTop = buttonsTop;
    } else {
        out.okTop = buttonsTop;
        out.okLeft = (out.panelWidth - MessageLayout::kButtonWidth) / 2;
    }
    out.panelHeight = buttonsTop + MessageLayout::kButtonHeight + m;
    // Negative when the panel is wider than the screen.
    out.windowLeft = (screenWidth - out.panelWidth) / 2;
    return out;
}

const char* MessageTitleKey(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return "@FEHLER";
        case MessageKind::Info:
            return "@INFO";
        case MessageKind::Question:
            return "@FRAGE";
    }
    return "@INFO";
}

}  // namespace quarin
