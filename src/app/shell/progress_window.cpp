/*
 * Shows the state of a long operation that runs on the window thread. StartProgress resets the
 * state, sets the wait cursor and shows the window; each later update changes state_ first and
 * then lets Refresh copy it to the bar and handle pending events. Those events may run other
 * handlers before an update call returns.
 */
#include "app/shell/progress_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"

namespace quarin {

ProgressWindow::ProgressWindow(const LanguageService& language, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      language_(language) {
    setObjectName(QStringLiteral("FormMInfo"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("LabelTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    line1_ = new QLabel(this);
    line2_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel_->setObjectName(QStringLiteral("BtAbbruch"));
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // The click only records the wish and closes the window; the running operation has to ask
        // ProgressCancelled and stop by itself.
        state_.Cancel();
        CloseProgress();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setFixedSize(420, 170);
}

ProgressWindow::~ProgressWindow() {
    RestoreCursor();
}

void ProgressWindow::RestoreCursor() {
    // Qt stacks override cursors, so the flag pairs one set with one restore, even if
    // CloseProgress runs twice or the destructor follows it.
    if (!waitCursor_)
        return;
    waitCursor_ = false;
    QApplication::restoreOverrideCursor();
}

void ProgressWindow::StartProgress(const QString& title, bool cancellable) {
    // Translated before the title is set, so the caller's title is the one that stays.
    TranslateWidgetTree(language_, this, QStringLiteral("FormMInfo"));
    state_.Start(title, cancellable);
    cancel_->setEnabled(cancellable);
    title_->setText(title);
    line1_->clear();
    line2_->clear();
    if (!waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
    ShowNow();
    Refresh();
}

void ProgressWindow::ShowNow() {
    if (isVisible())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The fixed size is known before the first show. An available area of 1920 by 1040 at 0,0
        // gives 750,435.
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    show();
    raise();
    // Paints at once, as the operation may not return to the event loop for a while.
    repaint();
}

void ProgressWindow::Refresh() {
    // The range goes first, since QProgressBar ignores a value outside its current range.
    bar_->setRange(0, state_.Scale());
    bar_->setValue(state_.BarValue());
    QCoreApplication::processEvents();
}

void ProgressWindow::ProgressText(const QString& text) {
    ShowNow();
    state_.SetText(text);
    line1_->setText(text);
    Refresh();
}

void ProgressWindow::ProgressPosition(int n) {
    ShowNow();
    state_.SetPosition(n);
    Refresh();
}

void ProgressWindow::ProgressTotal(int total) {
    state_.SetTotal(total);
    Refresh();
}

void ProgressWindow::CloseProgress() {
    hide();
    RestoreCursor();
}

}  // namespace quarin
