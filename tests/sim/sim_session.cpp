/*
 * Runs the simulator as a child process and talks to it over the terminal device it names. Start
 * launches the process, takes the device path from its first output line and opens it
 * non-blocking; Send and the read methods then work on that descriptor with poll and a time limit.
 * Stop closes the descriptor and ends the process, so line traffic belongs between the two, while
 * the transcript stays readable afterwards.
 */
#include "sim_session.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>

namespace quarin::test {
namespace {

// A rate outside the list gives B0, which termios takes as a request to hang up, so callers must
// keep to the listed ones.
speed_t SpeedCode(int baud) {
    switch (baud) {
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

}  // namespace

QString SimFixture(const QString& name) {
    return QStringLiteral(QUARIN_SIM_FIXTURES "/") + name;
}

// Kills rather than terminates, as no exit code is wanted here. dir_ is declared before process_
// and so is removed after it.
SimSession::~SimSession() {
    if (fd_ >= 0)
        ::close(fd_);
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool SimSession::Start(const QString& fixture, const QStringList& options, int baud) {
    process_ = std::make_unique<QProcess>();
    QStringList args = options;
    args << QStringLiteral("--transcript") << dir_.filePath(QStringLiteral("transcript.txt"))
         << fixture;
    process_->start(QStringLiteral(QUARIN_SIM_BINARY), args);
    if (!process_->waitForStarted(5000))
        return false;
    QElapsedTimer guard;
    guard.start();
    // canReadLine waits for a whole line, so a half-written path is not taken; a process that has
    // already exited ends the wait early.
    while (!process_->canReadLine() && guard.elapsed() < 5000) {
        if (!process_->waitForReadyRead(200) && process_->state() == QProcess::NotRunning)
            return false;
    }
    device_ = QString::fromLocal8Bit(process_->readLine()).trimmed();
    if (device_.isEmpty())
        return false;
    fd_ = ::open(QFile::encodeName(device_).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    return fd_ >= 0 && SetSpeed(baud);
}

bool SimSession::SetSpeed(int baud) {
    termios t{};
    if (tcgetattr(fd_, &t) != 0)
        return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // With both at 0 a read returns at once, so all waiting is left to poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, SpeedCode(baud));
    cfsetospeed(&t, SpeedCode(baud));
    return tcsetattr(fd_, TCSANOW, &t) == 0;
}

void SimSession::Send(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // When the output buffer is full, waits up to 1 s for room; after that the rest is dropped
        // without notice to the caller.
        if (n < 0) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return;
            continue;
        }
        done += n;
    }
}

QByteArray SimSession::Exchange(const QByteArray& command) {
    Send(command + '\r');
    return ReadLine();
}

// Reads single bytes so that nothing after the CR is taken from the next reply. guardMs covers the
// whole line, and a part line is discarded when it runs out.
QByteArray SimSession::ReadLine(int guardMs) {
    QByteArray line;
    QElapsedTimer guard;
    guard.start();
    while (guard.elapsed() < guardMs) {
        char c = 0;
        const ssize_t n = ::read(fd_, &c, 1);
        if (n == 1) {
            line.append(c);
            if (c == '\r')
                return line;
            continue;
        }
        pollfd p{fd_, POLLIN, 0};
        // Clamped at 0, since a negative timeout would make poll wait without limit.
        const int left = guardMs - static_cast<int>(guard.elapsed());
        if (::poll(&p, 1, left > 0 ? left : 0) <= 0 || (p.revents & (POLLHUP | POLLERR)) != 0)
            break;
    }
    return {};
}

// expectedBytes ends the wait early but does not trim: with 10 expected, reads of 6 and 8 bytes
// return both chunks, 14 bytes in all.
QList<QByteArray> SimSession::ReadChunks(int ms, int expectedBytes) {
    QList<QByteArray> chunks;
    int total = 0;
    QElapsedTimer guard;
    guard.start();
    while (guard.elapsed() < ms && (expectedBytes < 0 || total < expectedBytes)) {
        pollfd p{fd_, POLLIN, 0};
        const int left = ms - static_cast<int>(guard.elapsed());
        if (::poll(&p, 1, left > 0 ? left : 0) <= 0 || (p.revents & POLLIN) == 0)
            break;
        char buffer[1024];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        chunks.append(QByteArray(buffer, static_cast<qsizetype>(n)));
        total += static_cast<int>(n);
    }
    return chunks;
}

bool SimSession::SeesHangUp(int ms) {
    QElapsedTimer guard;
    guard.start();
    while (guard.elapsed() < ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            if ((p.revents & (POLLHUP | POLLERR)) != 0)
                return true;
            // Pending input is read and thrown away, or poll would report it again at once.
            char buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno != EAGAIN)
                return true;
        }
    }
    return false;
}

int SimSession::Stop() {
    if (fd_ >= 0)
        ::close(fd_);
    // Keeps the destructor from closing the same descriptor number again.
    fd_ = -1;
    if (!process_)
        return -1;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000))
            return -1;
    }
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

QByteArray SimSession::Transcript() const {
    QFile file(dir_.filePath(QStringLiteral("transcript.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QList<QByteArray>> SimSession::TranscriptRows() const {
    QList<QList<QByteArray>> rows;
    // The piece after the final newline is empty and skipped.
    for (const QByteArray& line : Transcript().split('\n')) {
        if (!line.isEmpty())
            rows.append(line.split('\t'));
    }
    return rows;
}

QByteArray SimSession::Stderr() {
    return process_ ? process_->readAllStandardError() : QByteArray();
}

}  // namespace quarin::test
