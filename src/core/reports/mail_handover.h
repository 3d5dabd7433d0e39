#pragma once

#include <functional>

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

// Writes a file that another program (the mail program, a spreadsheet) will
// read later: `write` fills a temporary file that is created for us alone in
// `folder`, which then takes the document's plain file name (PlainFileName)
// without ever replacing anything: when a file of that name is still
// waiting for another program, or anyone made one in the meantime, " (2)",
// " (3)", ... is added. Returns the final path; empty when writing failed,
// and then nothing is left behind.
QString WriteHandoverFile(const QString& folder, const QString& title, const QString& extension,
                          const std::function<bool(const QString& path)>& write);

}  // namespace quarin::reports
