/*
 * Answers one request per connection, driven by socket signals, so the thread that owns the server
 * must run an event loop. A connection's bytes are gathered until the blank line that ends the
 * headers; then the path is recorded, looked up and answered, and the connection is closed. Paths
 * can be served or withdrawn between requests.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace quarin::test {

// A tiny HTTP/1.0 server on the loopback address for the update tests: it
// serves fixed bodies by path, answers 404 for the rest, and can break a
// body off after some bytes while announcing its full length.
class LoopbackHttpServer {
public:
    struct Entry {
        QByteArray body;
        qsizetype breakOffAfter = -1;  // bytes sent before the connection drops
    };

    LoopbackHttpServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
        // Port 0 lets the system pick a free port, which BaseUrl() reads back.
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
    }

    bool Listening() const { return listening_; }
    QString BaseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }
    // Serving a path again replaces its entry.
    void Serve(const QString& path, Entry entry) { entries_.insert(path, std::move(entry)); }
    void Withdraw(const QString& path) { entries_.remove(path); }
    QStringList Requested() const { return requested_; }

private:
    void Accept() {
        // One signal can stand for several waiting connections.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { Answer(socket); });
        }
    }

    void Answer(QTcpSocket* socket) {
        // A request may arrive in pieces, so each socket has its own buffer. The reference ends
        // with the remove() below; the words are split off before it.
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = pending.left(pending.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        const QString path = words.size() > 1 ? QUrl::fromPercentEncoding(words.at(1)) : QString();
        // Paths that end in a 404 are recorded too.
        requested_.append(path);
        const auto found = entries_.constFind(path);
        if (found == entries_.constEnd()) {
            socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        socket->write(
            "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n"
            "Content-Length: " +
            QByteArray::number(found->body.size()) + "\r\n\r\n");
        if (found->breakOffAfter >= 0) {
            socket->write(found->body.left(found->breakOffAfter));
            // abort() discards what is still unsent, so the partial body is flushed first.
            socket->flush();
            socket->abort();
            return;
        }
        socket->write(found->body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    bool listening_ = false;
    QHash<QString, Entry> entries_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QStringList requested_;
};

}  // namespace quarin::test
