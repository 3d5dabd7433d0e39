#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/services.h"
#include "link/instrument_state.h"
#include "link/port_finder.h"
#include "link/pump.h"
#include "link/serial_port.h"

namespace quarin {

// The one owner of the line to the instrument: the port, the discovery, the
// command exchange and its time-outs, and the instrument state. Every
// operation that talks to an instrument (identification, read-out, writes,
// configuration, firmware update) runs through one of these, with or without
// the instrument dialog.
//
// Time is counted in ticks of 100 ms taken from the injected clock, as the
// original dialog's window timer did: a wait polls the port, pumps events and
// lets due ticks run. At most one tick runs per look at the clock, so a late
// timer (a blocked event loop) fires once and does not catch up.
class InstrumentLink {
public:
    static constexpr int kTickMs = 100;
    static constexpr int kReplyTicks = 50;  // 5 s for a whole reply
    static constexpr int kIdleTicksAfterOpen = 100;
    static constexpr int kIdleTicksAfterExchange = 50;
    static constexpr int kClockLabelTicks = 40;
    static constexpr char kCarriageReturn = 13;

    InstrumentLink(const Services& services, std::unique_ptr<SerialPort> port,
                   std::unique_ptr<PortFinder> finder, Pump& pump);
    ~InstrumentLink();
    InstrumentLink(const InstrumentLink&) = delete;
    InstrumentLink& operator=(const InstrumentLink&) = delete;

    // --- port ---------------------------------------------------------------
    // Finds, opens and configures the instrument port unless it is open.
    // Shows "@RQ110NICHTGEFUNDEN" when candidates exist but none opens, and the
    // init error when a port refuses its line settings (that port is closed
    // again at once); both set LinkError. Nothing found: silent, port closed.
    bool OpenInstrumentPort();
    void ClosePort();
    bool PortOpen() const;
    // The device path of the open port, empty when none.
    QString PortPath() const;
    // Changes the line speed of the open port (the read-out's speed change).
    // A refusal shows the init error and sets LinkError.
    bool SetBaudRate(int baudRate);
    int BaudRate() const;
    // The configured speed of the current family, for going back after a
    // speed change.
    void RestoreFamilyBaudRate();

    // --- exchange -----------------------------------------------------------
    // Sends `command` + CR (a CR inside `command` is sent as a blank) and
    // waits up to 5 s for the reply line. True when a
    // whole reply arrived; then ReplyText() holds it. On a time-out, an
    // unusable port or while LinkError is set: false, LinkError set, nothing
    // written, and ReplyText() empty (a broken-off reply is never data).
    bool SendCommand(QStringView command);
    // The reply of the last exchange, decoded from Windows-1252; bytes as
    // received in ReplyBytes(). Columns in replies are byte columns, and the
    // code page has one byte per character, so both slice alike.
    const QString& ReplyText() const { return replyText_; }
    const QByteArray& ReplyBytes() const { return replyBytes_; }
    // What arrived of the last reply before its time-out, for logs only.
    const QByteArray& BrokenOffReply() const { return brokenOffReply_; }

    // Discards what the instrument still sends until one tick passes with the
    // input empty. Opens the port first.
    void DrainInput();
    // Bytes as they stand, without a reply awaited (the speed-change command).
    // Nothing is written while LinkError is set or the port is closed.
    bool WriteRaw(QByteArrayView bytes);

    bool LinkError() const { return linkError_; }
    void SetLinkError() { linkError_ = true; }
    // Every user operation starts with this.
    void ClearLinkError() {
        linkError_ = false;
        failureShown_ = false;
    }
    // Shows the operation's failure text (`key` of "FormGer") unless the user
    // was already told why it failed (the port that would not open, its line
    // settings refused) since the operation began: one message per failure.
    void ReportFailure(QStringView key);
    // The same for a failure told in its own words (the database's): the
    // first failure shown in an operation is the only one.
    void ReportFailureText(const QString& text);

    // --- time ---------------------------------------------------------------
    // Runs the tick that is due, if any. The dialog's timer calls this while
    // no exchange waits; waits call it themselves.
    void Service();
    // Pumps once and lets due ticks run: one pass of a wait loop, for
    // operations that wait for something other than a reply.
    void WaitStep();
    // Idle closing (on by default). The logo transfer switches it off while it
    // drives the port's lines itself.
    void SetAutoClose(bool on) { autoClose_ = on; }
    bool AutoClose() const { return autoClose_; }
    int IdleCountdown() const { return idleCountdown_; }
    int ReplyCountdown() const { return replyCountdown_; }
    void StartClockLabelCountdown() { clockLabelCountdown_ = kClockLabelTicks; }

    // Stops the ticks for the life of the object (a question to the user in
    // the middle of a read-out must neither time out nor close the port).
    class TickPause {
    public:
        explicit TickPause(InstrumentLink& link);
        ~TickPause();
        TickPause(const TickPause&) = delete;
        TickPause& operator=(const TickPause&) = delete;

    private:
        InstrumentLink& link_;
    };

    // --- operations -----------------------------------------------------------
    // One user operation at a time: the dialog disables its buttons and defers
    // closing while one runs, since the waits pump events.
    class Operation {
    public:
        explicit Operation(InstrumentLink& link);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        // False when another operation was already running; then this one
        // must not touch the link.
        bool Started() const { return started_; }

    private:
        InstrumentLink& link_;
        bool started_;
    };
    bool OperationRunning() const { return operationDepth_ > 0; }
    // True while an exchange or drain waits for the instrument.
    bool Waiting() const { return waiting_; }

    // --- state ----------------------------------------------------------------
    InstrumentState& State() { return state_; }
    const InstrumentState& State() const { return state_; }
    InstrumentDisplay& Display() { return display_; }
    const InstrumentDisplay& Display() const { return display_; }
    // Labels back to "-", counts 0, format cleared: the state when the dialog
    // is shown.
    void ResetDisplay();
    // Called whenever the display or the busy state changed.
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void NotifyChanged();

    const Services& GetServices() const { return services_; }
    // The port itself, for the few operations that drive its lines (the logo
    // loader). Reading from it directly bypasses the link's input buffer.
    SerialPort& Port() { return *port_; }

private:
    void Tick();
    bool PortUsable();
    int InputWaiting();
    void FillInput();
    void ShowInitError();
    void ShowLinkMessage(QStringView key);
    // The status line while a reply is overdue: what is awaited, and for how
    // much longer. Whether it is showing.
    bool ShowReplyWait(const QString& command);

    Services services_;
    std::unique_ptr<SerialPort> port_;
    std::unique_ptr<PortFinder> finder_;
    Pump& pump_;

    InstrumentState state_;
    InstrumentDisplay display_;
    std::function<void()> listener_;

    // Bytes read from the port but not yet taken: what follows a reply's CR
    // stays here as it would in the driver's queue.
    QByteArray input_;
    QString replyText_;
    QByteArray replyBytes_;
    QByteArray brokenOffReply_;

    bool linkError_ = false;
    bool failureShown_ = false;
    bool autoClose_ = true;
    bool waiting_ = false;
    int operationDepth_ = 0;
    int pauseDepth_ = 0;
    int idleCountdown_ = 0;
    int replyCountdown_ = 0;
    int clockLabelCountdown_ = 0;
    std::int64_t nextTickAt_ = 0;
};

}  // namespace quarin
