/*
 * Ties a dialog to one instrument link and keeps operation and closing from colliding.
 * RunOperation() holds the link's operation while the work runs; closeEvent() and reject() only
 * note a close wanted meanwhile, and the timer tick carries it out once Busy() is false.
 */
#include "app/link/linked_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <exception>

#include "link/instrument_link.h"

namespace quarin {

LinkedDialog::LinkedDialog(const LinkFactory& makeLink, QWidget* parent) : QDialog(parent) {
    // The link is given pump_ by reference; pump_ is declared before link_, so it is built first
    // and destroyed last.
    link_ = makeLink(pump_);
    timer1_.setInterval(InstrumentLink::kTickMs);
    connect(&timer1_, &QTimer::timeout, this, &LinkedDialog::Timer1Timer);
    timer1_.start();
}

LinkedDialog::~LinkedDialog() {
    link_->ClosePort();
}

bool LinkedDialog::Busy() const {
    return link_->OperationRunning() || link_->Waiting();
}

void LinkedDialog::RunOperation(const std::function<void()>& work) {
    {
        // The inner block ends the operation before the last UpdateControls(), which could
        // otherwise still see the link as busy.
        InstrumentLink::Operation operation(*link_);
        if (!operation.Started())
            return;
        UpdateControls();
        struct WaitCursor {
            WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~WaitCursor() { QApplication::restoreOverrideCursor(); }
            WaitCursor(const WaitCursor&) = delete;
            WaitCursor& operator=(const WaitCursor&) = delete;
        } cursor;
        link_->ClearLinkError();
        try {
            work();
        } catch (const std::exception& error) {
            // The operation's unit of work has been rolled back by then.
            link_->GetServices().prompter.ShowError(QString::fromLocal8Bit(error.what()));
        }
    }
    UpdateControls();
}

void LinkedDialog::Timer1Timer() {
    link_->Service();
    if (closeRequested_ && !Busy()) {
        // Cleared before close(), so that one postponed request leads to one attempt.
        closeRequested_ = false;
        close();
    }
}

void LinkedDialog::closeEvent(QCloseEvent* event) {
    if (Busy()) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    link_->ClosePort();
    QDialog::closeEvent(event);
}

void LinkedDialog::reject() {
    if (Busy()) {
        closeRequested_ = true;
        return;
    }
    QDialog::reject();
}

}  // namespace quarin
