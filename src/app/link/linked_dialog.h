#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/link/qt_event_pump.h"

namespace quarin {

class InstrumentLink;

// What every window that talks to the instrument needs: its own link with
// the event pump, the 100 ms tick that counts time-outs and closes an idle
// port, one operation at a time, and a close that waits until the running
// operation is over (the waits pump events, so the window must outlive them).
class LinkedDialog : public QDialog {
    Q_OBJECT
public:
    using LinkFactory = std::function<std::unique_ptr<InstrumentLink>(Pump& pump)>;

    LinkedDialog(const LinkFactory& makeLink, QWidget* parent);
    ~LinkedDialog() override;

    InstrumentLink& Link() { return *link_; }
    // An operation is running (buttons disabled, closing put off).
    bool Busy() const;
    bool CloseRequested() const { return closeRequested_; }
    void Timer1Timer();

protected:
    // Runs `work` as the one operation of the link, with the busy cursor; a
    // failure the work throws (the database's) is shown as an error.
    void RunOperation(const std::function<void()>& work);
    // Called whenever the busy state may have changed.
    virtual void UpdateControls() {}
    // Lets clicks through while an operation waits: only for a window that
    // disables everything but its "Abbruch" then.
    void AllowAbortDuringOperations() { pump_.SetUserInput(true); }

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QtEventPump pump_;
    std::unique_ptr<InstrumentLink> link_;
    QTimer timer1_;
    bool closeRequested_ = false;
};

}  // namespace quarin
