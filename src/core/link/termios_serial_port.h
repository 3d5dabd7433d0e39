#pragma once

#include "link/serial_port.h"

namespace quarin {

// A serial device through POSIX termios: raw 8N1 without flow control,
// VMIN = VTIME = 0 so reads never block, and exclusive use (TIOCEXCL against
// other openers plus an flock against programs that only check locks).
class TermiosSerialPort final : public SerialPort {
public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    bool Open(const QString& devicePath) override;
    bool Configure(int baudRate) override;
    bool IsOpen() const override { return configured_; }
    void Close() override;
    bool SetDtr(bool on) override;
    bool SetRts(bool on) override;
    bool Write(QByteArrayView bytes) override;
    int BytesWaiting() override;
    QByteArray ReadAvailable(int maxBytes) override;
    bool WaitReadable(int timeoutMs) override;
    void Purge() override;
    bool LastError() const override { return lastError_; }
    int BaudRate() const override { return baudRate_; }
    QString DevicePath() const override { return path_; }

    // The file descriptor, -1 when none (tests inspect the line settings).
    int Handle() const { return fd_; }

private:
    bool SetModemLine(int line, bool on);

    int fd_ = -1;
    bool configured_ = false;
    bool lastError_ = false;
    int baudRate_ = 9600;
    QString path_;
};

// The termios speed constant of a line speed, 0 when termios has none.
unsigned int TermiosSpeed(int baudRate);

}  // namespace quarin
