/*
 * Lets the first start listen on a local socket and later starts send it their command line. Arm
 * takes a lock file, tries TryHandOver against a running instance and calls Listen when no
 * connection comes about. In the listening instance OnNewConnection and OnReadyRead gather bytes
 * until DecodeHandOver has a whole message, then answer with kConfirmation and emit SecondStart.
 * That side works from Qt signals and needs a running event loop, while the sending side blocks in
 * its waits.
 */
#include "shell/single_instance.h"

#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include "shell/command_line.h"
#include "shell/folders.h"

namespace quarin {
namespace {

constexpr char kConfirmation = '!';

}  // namespace

QByteArray EncodeHandOver(const QString& text) {
    const QByteArray payload = text.toUtf8();
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), out.data());
    return out + payload;
}

// Call it again with the same buffer once more bytes have come. For "ab" the buffer holds 00 00 00
// 02 61 62: the length is 2, so 6 bytes are needed, and those 6 are removed while bytes after them
// stay.
bool DecodeHandOver(QByteArray& buffer, QString& text, bool& bad) {
    bad = false;
    if (buffer.size() < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // Checked before the sum below, so 4 + length cannot wrap in 32 bits, and an oversized message
    // is refused from its first four bytes.
    if (length > static_cast<quint32>(kMaxHandOverBytes)) {
        bad = true;
        return false;
    }
    if (static_cast<quint32>(buffer.size()) < 4 + length)
        return false;
    text = QString::fromUtf8(buffer.mid(4, static_cast<qsizetype>(length)));
    buffer.remove(0, 4 + static_cast<qsizetype>(length));
    return true;
}

SingleInstanceGuard::SingleInstanceGuard(QString socketPath, QObject* parent)
    : QObject(parent),
      socketPath_(socketPath.isEmpty() ? DefaultSocketPath() : std::move(socketPath)) {}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (server_)
        server_->close();
}

QString SingleInstanceGuard::DefaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return JoinPath(runtime, QStringLiteral("quarin-instance"));
    return JoinPath(QDir::tempPath(),
                    QStringLiteral("quarin-instance-%1").arg(static_cast<qulonglong>(getuid())));
}

SingleInstanceGuard::Role SingleInstanceGuard::Arm(const QString& handOverText, int timeoutMs) {
    // Two starts at the same moment must not both find no instance and both
    // listen: the check and the listening happen under one lock file.
    QLockFile lock(socketPath_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(timeoutMs * 2);
    if (!lock.tryLock(timeoutMs))
        return Role::Failed;

    bool confirmed = false;
    // True only says that a connection was made. An instance that connects but does not confirm
    // gives Failed, so its socket file is not removed from under it.
    if (TryHandOver(handOverText, timeoutMs, confirmed))
        return confirmed ? Role::Second : Role::Failed;
    // Nobody answered: whatever socket file is there was left by an instance
    // that is gone.
    QLocalServer::removeServer(socketPath_);
    return Listen() ? Role::First : Role::Failed;
}

bool SingleInstanceGuard::TryHandOver(const QString& text, int timeoutMs, bool& confirmed) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(EncodeHandOver(text));
    // The clock starts after connecting, so the sending and the wait for the reply share one
    // timeoutMs.
    QElapsedTimer elapsed;
    elapsed.start();
    while (socket.bytesToWrite() > 0 && elapsed.elapsed() < timeoutMs)
        socket.waitForBytesWritten(static_cast<int>(timeoutMs - elapsed.elapsed()));
    while (socket.bytesAvailable() < 1 && elapsed.elapsed() < timeoutMs &&
           socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(static_cast<int>(timeoutMs - elapsed.elapsed()));
    confirmed = socket.bytesAvailable() > 0 && socket.read(1).startsWith(kConfirmation);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstanceGuard::Listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        server_.reset();
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this,
            &SingleInstanceGuard::OnNewConnection);
    return true;
}

void SingleInstanceGuard::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read here.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void SingleInstanceGuard::OnReadyRead(QLocalSocket* socket) {
    // The part received so far is kept on the socket itself as a property, so messages from
    // several connections do not mix.
    QByteArray buffer = socket->property("handOver").toByteArray();
    buffer += socket->readAll();
    QString text;
    bool bad = false;
    if (DecodeHandOver(buffer, text, bad)) {
        socket->setProperty("handOver", QByteArray());
        // The reply goes out before SecondStart is emitted, so a slow receiver of that signal does
        // not keep the second start waiting.
        socket->write(QByteArray(1, kConfirmation));
        socket->flush();
        socket->disconnectFromServer();
        emit SecondStart(SplitSecondStartText(text));
        return;
    }
    if (bad) {
        socket->abort();
        return;
    }
    socket->setProperty("handOver", buffer);
}

}  // namespace quarin
