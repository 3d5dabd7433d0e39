/*
 * Aligns, previews, stores and transfers the footer lines of the instrument's printer. The text
 * functions work on plain lists of lines, where a leading "<" or ">" is part of the text and goes
 * along to the file and the instrument. Both transfers open the port under a LinkOperation and
 * first ask how many lines this instrument keeps. That count, not the length of the list, sets the
 * number of exchanges, and `done` is set only after the last of them.
 */
#include "devcfg/footer_text.h"

#include <QFile>
#include <QSaveFile>

#include "base/cp1252.h"
#include "base/text_helpers.h"
#include "devcfg/transfer_steps.h"
#include "link/instrument_link.h"
#include "link/link_operation.h"
#include "link/link_settings.h"

namespace quarin::devcfg {
namespace {

bool Marked(const QString& line) {
    return line.startsWith(u'<') || line.startsWith(u'>');
}

constexpr QStringView kWindow = u"FormPrintText";

QString Text(const InstrumentLink& link, QStringView key) {
    return link.GetServices().Text(kWindow, key);
}

// "R001", drain, "R003": how many lines this instrument keeps.
std::optional<int> AskLineCount(InstrumentLink& link) {
    link.SendCommand(u"R001");
    link.DrainInput();
    if (!link.SendCommand(u"R003"))
        return std::nullopt;
    // Any answer other than "9" counts as an instrument with ten lines; no value means that R003
    // itself failed.
    return link.ReplyText() == u"9" ? kShortFooterLines : kFooterLines;
}

}  // namespace

QStringList AlignFooter(const QStringList& lines, FooterAlignment alignment) {
    QStringList aligned;
    for (const QString& line : lines) {
        const QString text = TrimBlanks(line);
        const int length = static_cast<int>(text.size());
        int blanks = 0;
        if (!Marked(text)) {
            // Five characters centred get 12 - 3 = 9 blanks, leaving 10 on the right; 22
            // characters get 12 - 11 = 1. Longer texts start at the left edge. Right-aligned, five
            // characters get 24 - 5 = 19 blanks.
            if (alignment == FooterAlignment::Centre && length <= kFooterWidth - 2)
                blanks = kFooterWidth / 2 - (length + 1) / 2;
            else if (alignment == FooterAlignment::Right && length < kFooterWidth)
                blanks = kFooterWidth - length;
        }
        aligned.push_back(QString(blanks, u' ') + text);
    }
    return aligned;
}

std::vector<std::optional<QString>> FooterPreview(const QStringList& lines) {
    std::vector<std::optional<QString>> shown;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(u'<'))
            continue;
        shown.push_back(line.startsWith(u'>') ? QString() : line);
    }
    return shown;
}

std::optional<QStringList> ReadFooterFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = DecodeCp1252(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A file of ten lines that each end in a line break splits into eleven pieces, the last one
    // empty; the cut removes it.
    while (lines.size() > kFooterLines)
        lines.removeLast();
    while (lines.size() < kFooterLines)
        lines.push_back(QString());
    return lines;
}

bool WriteFooterFile(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (int i = 0; i < kFooterLines; ++i)
        text += (i < lines.size() ? lines[i] : QString()) + QStringLiteral("\r\n");
    const QByteArray bytes = EncodeCp1252(text);
    // Without the commit QSaveFile discards its temporary file, so after a short write the
    // previous footer file is still there.
    return file.write(bytes) == bytes.size() && file.commit();
}

FooterTransfer ReadFooterLines(InstrumentLink& link) {
    FooterTransfer transfer;
    LinkOperation operation(link);
    if (!operation.Usable() || !OpenInstrumentPort(operation))
        return transfer;
    const std::optional<int> count = AskLineCount(link);
    if (!count)
        return transfer;
    transfer.lineCount = *count;
    for (int i = 0; i < *count; ++i) {
        // Lines are asked for by an index from 0. If one fails, those already read stay in
        // `transfer.lines` while `done` remains false.
        if (!link.SendCommand(QStringLiteral("R134") + ZeroPad(i, 2)))
            return transfer;
        transfer.lines.push_back(link.ReplyText());
    }
    transfer.done = true;
    return transfer;
}

FooterTransfer WriteFooterLines(InstrumentLink& link, const QStringList& lines) {
    FooterTransfer transfer;
    LinkOperation operation(link);
    if (!operation.Usable() || !OpenInstrumentPort(operation))
        return transfer;
    const std::optional<int> count = AskLineCount(link);
    if (!count) {
        ReportTimeout(operation, kWindow);
        return transfer;
    }
    transfer.lineCount = *count;
    for (int i = 0; i < *count; ++i) {
        // Cut to the printer's width first, then freed of trailing blanks; leading blanks stay, as
        // they carry the alignment. A line missing from the list is sent as empty text, not
        // skipped.
        QString text = i < lines.size() ? lines[i].left(kFooterWidth) : QString();
        while (text.endsWith(u' '))
            text.chop(1);
        const bool loaded = link.SendCommand(QStringLiteral("W134") + text);
        // Storing takes two commands: W134 carries the text, W135 the line number and the confirm
        // code. The chain runs left to right, so W135 goes out only after W134 was accepted, and
        // the last check sees the reply to W135.
        const bool stored = loaded && !link.ReplyText().startsWith(u'\\') &&
                            link.SendCommand(QStringLiteral("W135") + BlankPad(i, 2) +
                                             prefs::FooterLineConfirmCode()) &&
                            !link.ReplyText().startsWith(u'\\');
        if (!stored) {
            transfer.failedLine = i + 1;
            const QString which = Text(link, u"@ZEILENICHTGESPEICHERT").arg(i + 1);
            // A broken link is shown here in one message with the line concerned, then marked as
            // reported; a refusal goes through Fail. In both cases the lines before this one are
            // already stored in the instrument.
            if (link.LinkError()) {
                link.GetServices().prompter.ShowInfo(Text(link, u"@TIMEOUT") + u'\r' + which);
                operation.Reported();
            } else {
                operation.Fail(which);
            }
            return transfer;
        }
    }
    transfer.done = true;
    return transfer;
}

}  // namespace quarin::devcfg
