/*
 * Creates a pseudo-terminal pair, publishes its device through an optional symbolic link, and
 * watches the client's speed and unread input through a slave descriptor of its own. Holding that
 * descriptor also keeps the master from seeing a hang-up when a client closes the device. Open
 * must precede MakeLink, which links to the device path stored there; Close undoes both.
 */
#include "pty_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quarin::sim {
namespace {

constexpr std::array<std::pair<speed_t, int>, 19> kSpeeds = {{
    {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800},
}};

// Reads errno, so callers use it before Close(), whose system calls may overwrite the value.
QString Errno(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

PtyLine::~PtyLine() {
    Close();
}

bool PtyLine::Open(QString* error) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) {
        *error = Errno("posix_openpt");
        return false;
    }
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        *error = Errno("grantpt/unlockpt");
        Close();
        return false;
    }
    std::array<char, 128> name{};
    if (ptsname_r(master_, name.data(), name.size()) != 0) {
        *error = Errno("ptsname");
        Close();
        return false;
    }
    device_ = QString::fromLocal8Bit(name.data());
    slave_ = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        *error = Errno("open slave");
        Close();
        return false;
    }
    // Raw mode keeps the terminal from turning a reply's CR into a newline or echoing replies back
    // to the master as if they were commands.
    termios t{};
    if (tcgetattr(slave_, &t) == 0) {
        cfmakeraw(&t);
        cfsetispeed(&t, B9600);
        cfsetospeed(&t, B9600);
        tcsetattr(slave_, TCSANOW, &t);
    }
    // LineLoop::Run reads the master until nothing is left; a blocking descriptor would stall it
    // there.
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    return true;
}

bool PtyLine::MakeLink(const QString& linkPath, QString* error) {
    const QByteArray target = QFile::encodeName(device_);
    const QByteArray link = QFile::encodeName(linkPath);
    struct stat st {};
    // lstat examines the link itself, so a dangling one left behind is found and replaced, while a
    // regular file is refused.
    if (lstat(link.constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            *error = QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath);
            return false;
        }
        ::unlink(link.constData());
    }
    if (::symlink(target.constData(), link.constData()) != 0) {
        *error = Errno("symlink");
        return false;
    }
    // Recorded only after success, so Close() has no link to remove when none was made.
    link_ = linkPath;
    return true;
}

void PtyLine::Close() {
    if (!link_.isEmpty()) {
        // Only our own link goes: another simulator may have taken the name.
        if (QFileInfo(link_).symLinkTarget() == device_ || QFile::symLinkTarget(link_) == device_) {
            ::unlink(QFile::encodeName(link_).constData());
        }
        link_.clear();
    }
    // Resetting to -1 makes a repeated Close(), such as the destructor's, harmless even if the
    // number has been reused.
    if (slave_ >= 0)
        ::close(std::exchange(slave_, -1));
    if (master_ >= 0)
        ::close(std::exchange(master_, -1));
}

// Terminal settings belong to the device, not the descriptor, so a client's change to B115200
// shows here as 115200. Unlisted speeds read as 9600.
int PtyLine::LineSpeed() const {
    termios t{};
    if (slave_ < 0 || tcgetattr(slave_, &t) != 0)
        return 9600;
    const speed_t s = cfgetospeed(&t);
    for (const auto& [code, bps] : kSpeeds) {
        if (code == s)
            return bps;
    }
    return 9600;
}

}  // namespace quarin::sim

namespace quarin::sim {

// Counts bytes written to the master that the client has yet to read. A failed query gives 0,
// which LineLoop::LineDrained takes as empty.
int PtyLine::UnreadBytes() const {
    int n = 0;
    if (slave_ < 0 || ioctl(slave_, TIOCINQ, &n) != 0)
        return 0;
    return n;
}

}  // namespace quarin::sim
