/*
 * Drives the program start from a timer and shows its progress as a growing strip. SetSequence has
 * to come before Run; each Tick then runs the sequence once and starts the timer again only if the
 * sequence asks for more. While the log-in panel waits, the timer rests, and an accepted log-in in
 * SubmitLogin sets it going again. Cancel and closing the window both end in the sequence's
 * CancelLogin.
 */
#include "app/shell/start_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

#include "app/lang/window_translation.h"
#include "lang/language_service.h"
#include "shell/global_config.h"
#include "shell/start_sequence.h"

namespace quarin {
namespace {

constexpr int kWidth = 436;
constexpr int kHeight = 291;

// The log-in fields turn every typed letter into upper case.
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the text in place and accepts whatever it gets, so no key is refused and
    // returnPressed is not held back. A typed "abc" reaches SubmitLogin as "ABC".
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QLabel* MakeLabel(QWidget* parent, const QString& text, int pointSize, bool bold,
                  const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

}  // namespace

StartWindow::StartWindow(const GlobalConfig& config, const LanguageService& language,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      language_(language) {
    setObjectName(QStringLiteral("FormStart"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF8));
    setPalette(palette);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(0, 0, kWidth, kHeight);

    MakeLabel(this, QStringLiteral("QUARIN"), 28, true, {24, 20, 390, 50});
    MakeLabel(this, QStringLiteral("Velmora ZEL"), 11, false, {26, 72, 390, 22});
    MakeLabel(this, QStringLiteral("Version ") + config.ProgramVersion, 9, false,
              {26, 96, 390, 20});

    auto* stripBack = new QFrame(this);
    stripBack->setFrameShape(QFrame::Panel);
    stripBack->setFrameShadow(QFrame::Sunken);
    // The sunken frame leaves 2 pixels around the strip: it spans x 6 to 430, and the strip at its
    // full 420 spans 8 to 428.
    stripBack->setGeometry(6, kHeight - 20, 20 * 21 + 4, 12);
    strip_ = new QFrame(this);
    strip_->setAutoFillBackground(true);
    QPalette stripPalette = strip_->palette();
    stripPalette.setColor(QPalette::Window, QColor(0x1F, 0x5F, 0xA8));
    strip_->setPalette(stripPalette);
    strip_->setGeometry(8, kHeight - 18, 0, 8);

    loginPanel_ = new QFrame(this);
    loginPanel_->setObjectName(QStringLiteral("PanelLogin"));
    loginPanel_->setFrameShape(QFrame::StyledPanel);
    loginPanel_->setGeometry(24, 124, 388, 136);
    nameLabel_ = new QLabel(QStringLiteral("Name"), loginPanel_);
    nameLabel_->setGeometry(12, 14, 130, 24);
    passwordLabel_ = new QLabel(QStringLiteral("Passwort"), loginPanel_);
    passwordLabel_->setGeometry(12, 48, 130, 24);
    name_ = new QLineEdit(loginPanel_);
    name_->setObjectName(QStringLiteral("EditLoginName"));
    name_->setGeometry(150, 12, 220, 26);
    name_->setMaxLength(30);
    // QLineEdit does not own its validator; making the field its parent gets it deleted with the
    // field.
    name_->setValidator(new UpperCaseValidator(name_));
    password_ = new QLineEdit(loginPanel_);
    password_->setObjectName(QStringLiteral("EditLoginPassword"));
    password_->setGeometry(150, 46, 220, 26);
    password_->setMaxLength(20);
    password_->setEchoMode(QLineEdit::Password);
    password_->setValidator(new UpperCaseValidator(password_));
    ok_ = new QPushButton(QStringLiteral("OK"), loginPanel_);
    ok_->setObjectName(QStringLiteral("BtLoginOk"));
    ok_->setGeometry(150, 92, 105, 30);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Abbruch"), loginPanel_);
    cancel_->setObjectName(QStringLiteral("BtLoginCancel"));
    cancel_->setGeometry(265, 92, 105, 30);
    // Hidden explicitly, so showing the start window does not show the panel as well.
    loginPanel_->hide();
    connect(ok_, &QPushButton::clicked, this, &StartWindow::SubmitLogin);
    // A plain QWidget lacks a dialog's handling of Return, so it is wired here: from the name on
    // to the password, and from there to the log-in.
    connect(name_, &QLineEdit::returnPressed, this, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, &StartWindow::SubmitLogin);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (sequence_)
            sequence_->CancelLogin();
    });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centred on the whole screen, task bar included: 1920 by 1080 at 0,0 gives 742,394.
        move(area.left() + (area.width() - kWidth) / 2, area.top() + (area.height() - kHeight) / 2);
    }
    timer_.setInterval(kTickMs);
    // Single shot, so no further tick can fire while a step runs long or opens a dialog with its
    // own event loop.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &StartWindow::Tick);
}

void StartWindow::Run() {
    timer_.start();
}

void StartWindow::Tick() {
    // Needed for a direct call of Tick, when the timer may still be running.
    timer_.stop();
    if (!sequence_)
        return;
    // The strip, the sequence and the timer are used after the step returns, so a step must not
    // delete this window or the sequence.
    const bool again = sequence_->Tick();
    // Capped at the 420 pixels of the frame; a width of 441 would be drawn as 420.
    strip_->setFixedWidth(std::min(sequence_->StripWidth(), 20 * 21));
    if (again)
        timer_.start();
}

int StartWindow::StripWidth() const {
    return strip_->width();
}

void StartWindow::ShowLoginPanel() {
    TranslateWidgetTree(language_, this, QStringLiteral("FormStart"));
    // These two captions come from the texts of FormMain and are set after the translation of the
    // tree, so they are the ones that stay.
    nameLabel_->setText(language_.GetText(u"FormMain", u"LoginName"));
    passwordLabel_->setText(language_.GetText(u"FormMain", u"Loginpassword"));
    name_->clear();
    password_->clear();
    loginPanel_->show();
    activateWindow();
    name_->setFocus();
}

void StartWindow::HideLoginPanel() {
    loginPanel_->hide();
}

void StartWindow::closeEvent(QCloseEvent* event) {
    // A close asked for by the program passes through here too; the test keeps it from counting as
    // Cancel when no log-in is waiting.
    if (sequence_ && sequence_->WaitingForLogin())
        sequence_->CancelLogin();
    QWidget::closeEvent(event);
}

bool StartWindow::LoginPanelVisible() const {
    // Asks relative to this window, so the answer is right even while the window itself is not
    // shown.
    return loginPanel_->isVisibleTo(this);
}

void StartWindow::SubmitLogin() {
    if (!sequence_)
        return;
    if (sequence_->SubmitLogin(name_->text(), password_->text())) {
        timer_.start();
    } else {
        // After a refusal the name stays for correction, the password must be typed again, and the
        // timer remains off.
        password_->clear();
        name_->setFocus();
    }
}

}  // namespace quarin
