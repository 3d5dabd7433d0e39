#pragma once

#include <QString>
#include <QStringList>

// Handing a document to the user's mail program. The desktop's mail helper
// opens the compose window with the subject and the attachment; the user
// picks the recipient and sends. It is started with an argument list, never
// through a shell, so a title can only ever be a subject.
namespace quarin::reports {

inline constexpr auto kMailProgram = "xdg-email";

struct MailHandover {
    QString program;
    QStringList arguments;
};

// The command that opens the compose window with `subject` and the file at
// `attachmentPath` attached. The helper has no way to name a sender, so the
// "Absender" setting cannot be passed on; the mail program's own account is
// used.
MailHandover BuildMailHandover(const QString& subject, const QString& attachmentPath);

// A file name made from a document title: separators and control characters
// become "_", leading dots and blanks go (no hidden files, no "." or ".."),
// the name is cut to what a file system holds, "Bericht" when nothing is
// left. The result never names a folder.
QString PlainFileName(const QString& title, const QString& extension);

// `folder` + the plain file name of `title` + "." + `extension`; when a file
// of that name is still waiting for another program, " (2)", " (3)", ... is
// added, so a second mail of the same document does not overwrite the first
// one's attachment.
QString TempFileFor(const QString& folder, const QString& title, const QString& extension);

// The temporary PDF of a document to be mailed.
QString TempPdfPath(const QString& folder, const QString& title);

}  // namespace quarin::reports
