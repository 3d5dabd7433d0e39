/*
 * Turns the collected markup lines into a modal window. LayoutNotice computes the geometry from
 * text sizes measured with the window's font, and Build creates the labels and rules from it.
 * These are remembered in generated_ and deleted after showing, while the four buttons are made
 * once and are hidden or shown as needed. The markup lines themselves stay until ClearNotice, so
 * the same notice can be shown again.
 */
#include "app/shell/notice_window.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/lang/window_translation.h"

namespace quarin {

// Works on a copy, so base_ stays unchanged between calls. The height is that of one line in the
// font and does not depend on the text: an empty string has width 0 but full height.
QSize WidgetTextMetrics::TextSize(const QString& text, int pointSize, bool bold) const {
    QFont font = base_;
    font.setPointSize(pointSize);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

NoticeWindow::NoticeWindow(const LanguageService& language, QWidget* parent)
    : QDialog(parent), language_(language) {
    setObjectName(QStringLiteral("FormsInfo"));
    setModal(true);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Bt0%1").arg(i + 1));
        button->setFixedWidth(NoticeLayout::kButtonWidth);
        button->hide();
        // Stores the number from 1 upwards, so index 2 (Bt03) reports 3 and 0 remains free for
        // closing without a button.
        connect(button, &QPushButton::clicked, this, [this, i] {
            pressed_ = i + 1;
            accept();
        });
        buttons_[static_cast<std::size_t>(i)] = button;
    }
}

// Deleting a child also removes it from its parent, so the window does not delete it again. The
// list must be emptied too, or the next call would delete the same pointers twice.
void NoticeWindow::ClearContent() {
    for (QWidget* widget : generated_)
        delete widget;
    generated_.clear();
    for (QPushButton* button : buttons_)
        button->hide();
}

void NoticeWindow::Build() {
    ClearContent();
    // Runs while no generated label exists, so the markup texts are not translated. Captions from
    // the markup are set later and win over what the buttons get here.
    TranslateWidgetTree(language_, this, QStringLiteral("FormsInfo"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    layout_ = LayoutNotice(lines_, WidgetTextMetrics(font()), area.height());

    for (const NoticeLabel& item : layout_.labels) {
        auto* label = new QLabel(item.text, this);
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        font.setPointSize(item.pointSize);
        font.setBold(item.bold);
        label->setFont(font);
        // Colours are stored as Windows values 0x00BBGGRR.
        const QColor colour(static_cast<int>(item.colour & 0xFF),
                            static_cast<int>((item.colour >> 8) & 0xFF),
                            static_cast<int>((item.colour >> 16) & 0xFF));
        // A stored 0x000000FF thus becomes pure red and 0x00FF0000 pure blue.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        label->setAlignment((item.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        label->setGeometry(item.x, item.y, item.width, item.height);
        label->show();
        generated_.push_back(label);
    }
    for (const NoticeRule& item : layout_.rules) {
        auto* rule = new QFrame(this);
        rule->setFrameShape(QFrame::NoFrame);
        // Without this the frame would not paint its Window colour, and the line, one pixel high,
        // would not appear.
        rule->setAutoFillBackground(true);
        QPalette palette = rule->palette();
        palette.setColor(QPalette::Window, Qt::black);
        rule->setPalette(palette);
        rule->setGeometry(item.x, item.y, item.length, 1);
        rule->show();
        generated_.push_back(rule);
    }
    for (const NoticeButton& item : layout_.buttons) {
        // Numbers count from 1 to 4, since Button subtracts one for the index: number 2 is
        // buttons_[1].
        QPushButton* button = Button(item.number);
        button->setText(item.caption);
        button->move(item.x, item.y);
        button->show();
    }
    setFixedSize(layout_.width, layout_.height);
    move(area.left() + (area.width() - layout_.width) / 2,
         area.top() + (area.height() - layout_.height) / 2);
}

int NoticeWindow::ShowNotice() {
    Build();
    // Clears the result of an earlier showing, so closing with Escape gives 0 and not the old
    // number.
    pressed_ = 0;
    exec();
    ClearContent();
    return pressed_;
}

}  // namespace quarin
