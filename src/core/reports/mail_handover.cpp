#include "reports/mail_handover.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

#include "shell/folders.h"

namespace quarin::reports {
namespace {

// Names tried before giving up: "Bericht.PDF" .. "Bericht (999).PDF".
constexpr int kMaxNameTries = 1000;

// NAME_MAX is 255 bytes; room is kept for the extension and a " (nn)".
constexpr qsizetype kMaxBaseBytes = 200;

bool IsUnsafe(QChar c) {
    return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Cuts at a character boundary, never inside a surrogate pair.
QString CutToBytes(const QString& text, qsizetype maxBytes) {
    QString cut;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype size = text.mid(i, length).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        cut += text.mid(i, length);
        bytes += size;
        i += length - 1;
    }
    return cut;
}

}  // namespace

MailHandover BuildMailHandover(const QString& subject, const QString& attachmentPath) {
    MailHandover handover;
    handover.program = QString::fromLatin1(kMailProgram);
    // Our arguments reach the helper as UTF-8 whatever the locale says.
    handover.arguments = {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                          QStringLiteral("--attach"), QFileInfo(attachmentPath).absoluteFilePath()};
    return handover;
}

QString PlainFileName(const QString& title, const QString& extension) {
    QString name = title;
    for (QChar& c : name) {
        if (IsUnsafe(c))
            c = u'_';
    }
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'.' || name[start].isSpace()))
        ++start;
    name = CutToBytes(name.mid(start), kMaxBaseBytes).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Bericht");
    return name + u'.' + extension;
}

QString WriteHandoverFile(const QString& folder, const QString& title, const QString& extension,
                          const std::function<bool(const QString& path)>& write) {
    // Created with O_EXCL and mode 0600 by QTemporaryFile; removed again
    // unless it took its final name.
    QTemporaryFile temporary(JoinPath(folder, QStringLiteral(".quarin-XXXXXX.") + extension));
    if (!temporary.open())
        return QString();
    temporary.close();
    if (!write(temporary.fileName()))
        return QString();
    const QString first = PlainFileName(title, extension);
    const QString base = first.left(first.size() - extension.size() - 1);
    const QByteArray from = QFile::encodeName(temporary.fileName());
    for (int n = 1; n < kMaxNameTries; ++n) {
        const QString path =
            JoinPath(folder, n == 1 ? first : base + QStringLiteral(" (%1).").arg(n) + extension);
        const QByteArray to = QFile::encodeName(path);
        // Both refuse a name that exists, whatever it is (a file, a link
        // someone planted), in one step: there is no gap between a check and
        // the write. Link is the fallback for file systems without the
        // no-replace rename.
        int result =
            renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            result = link(from.constData(), to.constData());
            if (result == 0)
                unlink(from.constData());
        }
        if (result == 0) {
            temporary.setAutoRemove(false);
            return path;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

}  // namespace quarin::reports
