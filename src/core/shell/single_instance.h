#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace quarin {

// Keeps one running program per user. The first start listens on a local
// socket that only its user may open; a later start hands its command line
// over and ends. A socket left behind by a crashed instance answers nobody and
// is replaced.
class SingleInstanceGuard final : public QObject {
    Q_OBJECT
public:
    enum class Role { First, Second, Failed };

    // `socketPath` empty: the per-user default (DefaultSocketPath).
    explicit SingleInstanceGuard(QString socketPath = {}, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // Reaches a running instance and hands it `handOverText` (Second), or
    // becomes the running instance (First). Failed: a running instance took
    // the connection but did not confirm, or the socket cannot be created;
    // the caller ends as a second start does.
    Role Arm(const QString& handOverText, int timeoutMs = 3000);

    QString SocketPath() const { return socketPath_; }

    // $XDG_RUNTIME_DIR/quarin-instance (a folder only its user may enter),
    // else the temp folder with the user id in the name.
    static QString DefaultSocketPath();

signals:
    // The lines of a second start's hand-over, in the running instance.
    void SecondStart(const QStringList& lines);

private:
    bool TryHandOver(const QString& text, int timeoutMs, bool& confirmed);
    bool Listen();
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString socketPath_;
    std::unique_ptr<QLocalServer> server_;
};

// The wire form: a four-byte big-endian length, then the text in UTF-8.
QByteArray EncodeHandOver(const QString& text);
// Takes one complete message off the front of `buffer`; false while
// incomplete. A length above the limit marks the data as bad (`bad` set).
bool DecodeHandOver(QByteArray& buffer, QString& text, bool& bad);

inline constexpr int kMaxHandOverBytes = 64 * 1024;

}  // namespace quarin
