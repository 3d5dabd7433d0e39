#pragma once

#include <QSize>
#include <QString>

namespace quarin {

enum class MessageKind { Error, Info, Question };

// Where the message dialog puts its label and buttons, in pixels inside its
// framed panel, which the window takes the size of.
struct MessageLayout {
    static constexpr int kLabelLeft = 54;
    static constexpr int kLabelTop = 20;
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 30;
    static constexpr int kMinPanelWidth = 200;
    static constexpr int kMargin = 20;

    int panelWidth = 0;
    int panelHeight = 0;
    int okLeft = 0, okTop = 0;
    int yesLeft = 0, yesTop = 0;
    int noLeft = 0, noTop = 0;
    int windowLeft = 0;
};

// The label text of a question: some callers write the line break as the
// six characters "#13#10"; the first of them becomes a real line break and
// the label is then centred. Any further one stays as it is.
struct QuestionText {
    QString text;
    bool centred = false;
};
QuestionText QuestionLabelText(const QString& text);

// The text as a screen or a console shows it: the program's texts end
// lines with CR (the instrument dialogs' habit) or CR LF; both become a
// real line end, so no message is drawn as one over-long line.
QString ScreenLineBreaks(const QString& text);

// `label` is the size the label takes for its text.
MessageLayout LayoutMessage(MessageKind kind, QSize label, int screenWidth);

// The window title key of a kind under "FormDialogs".
const char* MessageTitleKey(MessageKind kind);

}  // namespace quarin
