#include "reports/mail_handover.h"

#include <QDir>
#include <QFileInfo>

#include "shell/folders.h"

namespace quarin::reports {
namespace {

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

QString TempFileFor(const QString& folder, const QString& title, const QString& extension) {
    const QString first = PlainFileName(title, extension);
    QString path = JoinPath(folder, first);
    const QString base = first.left(first.size() - extension.size() - 1);
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = JoinPath(folder, base + QStringLiteral(" (%1).").arg(n) + extension);
    }
    return path;
}

QString TempPdfPath(const QString& folder, const QString& title) {
    return TempFileFor(folder, title, QStringLiteral("PDF"));
}

}  // namespace quarin::reports
