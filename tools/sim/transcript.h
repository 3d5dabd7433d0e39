#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quarin::sim {

// One line per exchange, tab-separated: seconds since start (6 decimals), the
// line speed, the command, the bytes sent back (line end included), a note.
// Command and reply are escaped (see EscapeBytes). Flushed line by line, so
// a test can read it while the simulator runs.
class Transcript {
public:
    bool Open(const QString& path, QString* error);
    bool IsOpen() const { return file_.isOpen(); }
    void Write(double seconds, int baud, const QByteArray& command, const QByteArray& reply,
               const QByteArray& note);

private:
    QFile file_;
};

}  // namespace quarin::sim
