#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quarin {

// One serial line to an instrument: 8 data bits, no parity, one stop bit,
// no flow control, raw bytes. The program uses the termios port; tests use a
// pseudo-terminal or the in-process scripted port.
//
// As with the original driver wrapper, opening and configuring are two
// steps: Open() takes the device, Configure() applies the line settings, and
// only a configured port counts as open. Every call that talks to the device
// records its success in LastError().
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Takes the device for exclusive use. Fails (LastError) when the port is
    // already open, the device is missing or in use by another program.
    virtual bool Open(const QString& devicePath) = 0;
    // Applies the line settings at `baudRate`; on success the port is open.
    // May be called again on an open port to change the speed.
    virtual bool Configure(int baudRate) = 0;
    virtual bool IsOpen() const = 0;
    // Releases the device, also one that was taken but never configured.
    virtual void Close() = 0;

    // Modem lines. A pseudo-terminal refuses these; callers treat a failure
    // as harmless.
    virtual bool SetDtr(bool on) = 0;
    virtual bool SetRts(bool on) = 0;

    // Writes all bytes or fails. Nothing is written on a port that is not open.
    virtual bool Write(QByteArrayView bytes) = 0;
    // Bytes in the input queue; 0 on a port that is not open.
    virtual int BytesWaiting() = 0;
    // Reads at most `maxBytes` of what is waiting, never blocking; empty on a
    // port that is not open.
    virtual QByteArray ReadAvailable(int maxBytes) = 0;
    // Waits up to `timeoutMs` for input; true when some is waiting.
    virtual bool WaitReadable(int timeoutMs) = 0;
    // Discards unread input and unsent output.
    virtual void Purge() = 0;

    virtual bool LastError() const = 0;
    virtual int BaudRate() const = 0;
    virtual QString DevicePath() const = 0;
};

}  // namespace quarin
