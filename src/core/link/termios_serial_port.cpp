#include "link/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace quarin {
namespace {

struct SpeedRow {
    int baudRate;
    speed_t speed;
};

constexpr std::array<SpeedRow, 11> kSpeeds{{
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
    {921600, B921600},
}};

}  // namespace

unsigned int TermiosSpeed(int baudRate) {
    for (const SpeedRow& row : kSpeeds) {
        if (row.baudRate == baudRate)
            return row.speed;
    }
    return 0;
}

TermiosSerialPort::~TermiosSerialPort() {
    Close();
}

bool TermiosSerialPort::Open(const QString& devicePath) {
    if (fd_ >= 0) {
        lastError_ = true;
        return false;
    }
    const QByteArray native = devicePath.toLocal8Bit();
    // O_NONBLOCK so a device waiting for carrier does not hang the open; the
    // reads stay non-blocking anyway (VMIN = VTIME = 0).
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lastError_ = true;
        return false;
    }
    // Another program holding the lock, or the line being exclusive already,
    // means the instrument is in use: the same as a port that cannot be opened.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        lastError_ = true;
        return false;
    }
    fd_ = fd;
    path_ = devicePath;
    lastError_ = false;
    return true;
}

bool TermiosSerialPort::Configure(int baudRate) {
    const speed_t speed = TermiosSpeed(baudRate);
    termios tio{};
    if (fd_ < 0 || speed == 0 || ::tcgetattr(fd_, &tio) != 0) {
        lastError_ = true;
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) {
        lastError_ = true;
        return false;
    }
    // A write returns once the bytes are queued, not sent. The new settings
    // wait until the queue has gone out: the RQ110's speed-change command is
    // written just before the speed goes up, and at 9600 baud its bytes are
    // still on their way for 6 ms, longer than the drain before the change
    // may last. Switched under them, they would reach the instrument garbled.
    int applied = -1;
    do {
        applied = ::tcsetattr(fd_, TCSADRAIN, &tio);
    } while (applied != 0 && errno == EINTR);
    if (applied != 0) {
        lastError_ = true;
        return false;
    }
    // tcsetattr succeeds when any one change took; read back what holds.
    termios check{};
    if (::tcgetattr(fd_, &check) != 0 || ::cfgetospeed(&check) != speed ||
        (check.c_cflag & CSIZE) != CS8 || (check.c_lflag & ICANON) != 0) {
        lastError_ = true;
        return false;
    }
    baudRate_ = baudRate;
    configured_ = true;
    lastError_ = false;
    return true;
}

void TermiosSerialPort::Close() {
    if (fd_ >= 0) {
        // The exclusive flag belongs to the terminal, not to this descriptor:
        // on a pseudo-terminal whose other side stays open it would outlive
        // the close and lock out our own next open.
        ::ioctl(fd_, TIOCNXCL);
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    configured_ = false;
    path_.clear();
}

bool TermiosSerialPort::SetModemLine(int line, bool on) {
    if (!configured_)
        return false;
    int bits = line;
    const bool ok = ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
    lastError_ = !ok;
    return ok;
}

bool TermiosSerialPort::SetDtr(bool on) {
    return SetModemLine(TIOCM_DTR, on);
}

bool TermiosSerialPort::SetRts(bool on) {
    return SetModemLine(TIOCM_RTS, on);
}

bool TermiosSerialPort::Write(QByteArrayView bytes) {
    if (!configured_) {
        lastError_ = true;
        return false;
    }
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
        if (n > 0) {
            data += n;
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            // The output queue is full: wait for the line to take it, but not
            // forever on a device that stopped draining.
            if (::poll(&p, 1, 1000) > 0)
                continue;
        }
        lastError_ = true;
        return false;
    }
    lastError_ = false;
    return true;
}

int TermiosSerialPort::BytesWaiting() {
    if (!configured_)
        return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0) {
        lastError_ = true;
        return 0;
    }
    lastError_ = false;
    return n;
}

QByteArray TermiosSerialPort::ReadAvailable(int maxBytes) {
    if (!configured_ || maxBytes <= 0)
        return {};
    QByteArray buffer(maxBytes, Qt::Uninitialized);
    ssize_t n;
    do {
        n = ::read(fd_, buffer.data(), static_cast<size_t>(maxBytes));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        lastError_ = errno != EAGAIN;
        return {};
    }
    lastError_ = false;
    buffer.truncate(static_cast<qsizetype>(n));
    return buffer;
}

bool TermiosSerialPort::WaitReadable(int timeoutMs) {
    if (!configured_)
        return false;
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r > 0 && (p.revents & POLLIN) != 0)
        return true;
    // A hung-up line reports itself at once; waiting out the slice keeps a
    // dead instrument from turning the reply wait into a busy loop.
    if (r > 0 && timeoutMs > 0)
        ::usleep(static_cast<useconds_t>(timeoutMs) * 1000U);
    return false;
}

void TermiosSerialPort::Purge() {
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
}

}  // namespace quarin
