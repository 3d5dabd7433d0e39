/*
 * Builds a frameless modal message box in which the constructor does nearly all the work. It
 * creates the widgets, fills in their texts, measures the label and hands that size to
 * LayoutMessage, whose result places the buttons, panel and window. Questions show Yes and No, the
 * other kinds OK, and Run turns the way the dialog was closed into a bool. The order inside the
 * constructor matters, because the text must be final before it is measured.
 */
#include "app/shell/message_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/lang/window_translation.h"
#include "lang/language_service.h"

namespace quarin {
namespace {

// Info shares the return after the switch, so a value outside the named kinds also gets the
// information icon.
QStyle::StandardPixmap IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QStyle::SP_MessageBoxCritical;
        case MessageKind::Question:
            return QStyle::SP_MessageBoxQuestion;
        case MessageKind::Info:
            break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Without a primary screen the pointer is null; the dialog is then laid out for 1024 x 768 at the
// origin.
QRect ScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// Finds the editor by object name, ignoring case, among the top-level widgets. A hidden editor
// does not count as open.
bool LanguageEditorOpen() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() &&
            top->objectName().compare(QStringLiteral("FormEditLang"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

MessageDialog::MessageDialog(MessageKind kind, const QString& text, const LanguageService& language,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), kind_(kind) {
    setObjectName(QStringLiteral("FormDialogs"));
    setModal(true);
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameShape(QFrame::Box);
    panel_->setFrameShadow(QFrame::Raised);
    icon_ = new QLabel(panel_);
    icon_->setObjectName(QStringLiteral("ImageIcon"));
    label_ = new QLabel(panel_);
    label_->setObjectName(QStringLiteral("LabelText"));
    no_ = new QPushButton(panel_);
    no_->setObjectName(QStringLiteral("BtNein"));
    yes_ = new QPushButton(panel_);
    yes_->setObjectName(QStringLiteral("BtJa"));
    ok_ = new QPushButton(panel_);
    ok_->setObjectName(QStringLiteral("BtOk"));

    setWindowTitle(language.GetText(u"FormDialogs", QString::fromLatin1(MessageTitleKey(kind))));
    no_->setText(language.GetText(u"Formdialogs", u"@NEIN"));
    yes_->setText(language.GetText(u"Formdialogs", u"@JA"));
    ok_->setText(language.GetText(u"Formdialogs", u"@OK"));
    // Escape also rejects, as in any QDialog, so Run returns false for a question dismissed that
    // way, the same as for No.
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);

    QString shown = text;
    if (kind == MessageKind::Question) {
        // May change the text as well as choose the alignment, so it has to run before the label
        // is filled and measured.
        const QuestionText question = QuestionLabelText(text);
        shown = question.text;
        if (question.centred)
            label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    // Keeps QLabel from guessing the format: a message containing something like <b> is shown
    // literally.
    label_->setTextFormat(Qt::PlainText);
    label_->setText(ScreenLineBreaks(shown));
    label_->move(MessageLayout::kLabelLeft, MessageLayout::kLabelTop);
    label_->adjustSize();

    const QRect screen = ScreenArea();
    layout_ = LayoutMessage(kind, label_->size(), screen.width());
    const bool question = kind == MessageKind::Question;
    // The three buttons exist for every kind and differ just in visibility, so the code below can
    // size and place them without checking the kind.
    ok_->setVisible(!question);
    yes_->setVisible(question);
    no_->setVisible(question);
    for (QPushButton* button : {ok_, yes_, no_})
        button->setFixedSize(MessageLayout::kButtonWidth, MessageLayout::kButtonHeight);
    ok_->move(layout_.okLeft, layout_.okTop);
    yes_->move(layout_.yesLeft, layout_.yesTop);
    no_->move(layout_.noLeft, layout_.noTop);
    (question ? yes_ : ok_)->setDefault(true);
    (question ? yes_ : ok_)->setFocus();

    const int iconSize = 32;
    icon_->setPixmap(style()->standardIcon(IconOf(kind)).pixmap(iconSize, iconSize));
    icon_->setGeometry(12, MessageLayout::kLabelTop, iconSize, iconSize);

    panel_->setGeometry(0, 0, layout_.panelWidth, layout_.panelHeight);
    setFixedSize(layout_.panelWidth, layout_.panelHeight);
    // Offsets count from the available area, which need not start at 0. With a height of 768 and a
    // panel of 168, the window sits 300 pixels below the area's top.
    move(screen.left() + layout_.windowLeft,
         screen.top() + (screen.height() - layout_.panelHeight) / 2);

    if (!LanguageEditorOpen())
        TranslateWidgetTree(language, this, QStringLiteral("FormDialogs"));
}

bool MessageDialog::Run() {
    return exec() == QDialog::Accepted;
}

}  // namespace quarin
