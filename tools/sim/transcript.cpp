/*
 * Writes the exchange log: Open must succeed first, since Write does nothing while the file is
 * closed.
 */
#include "transcript.h"

#include "sim_codec.h"

namespace quarin::sim {

bool Transcript::Open(const QString& path, QString* error) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("%1: %2").arg(path, file_.errorString());
        return false;
    }
    return true;
}

void Transcript::Write(double seconds, int baud, const QByteArray& command, const QByteArray& reply,
                       const QByteArray& note) {
    if (!file_.isOpen())
        return;
    // The note is the one text column not escaped, so callers must keep tabs and newlines out of
    // it.
    QByteArray line = QByteArray::number(seconds, 'f', 6) + '\t' + QByteArray::number(baud) + '\t' +
                      EscapeBytes(command) + '\t' + EscapeBytes(reply) + '\t' + note + '\n';
    file_.write(line);
    file_.flush();
}

}  // namespace quarin::sim
