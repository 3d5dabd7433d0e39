/*
 * Turns a capture into line-based text and back, and wraps block exchanges so that a decoder's
 * blocks can be recorded and replayed later. Tabs, line breaks and '%' inside a value are
 * percent-encoded, so a stored line can be split at its raw separators without looking at the
 * content. Each writer has a matching reader, and the two must change together. Both block sources
 * recognise a block request through BlockNumberOf and look it up with FindBlock.
 */
#include "records/raw_capture.h"

#include <QStringList>

#include "base/text_helpers.h"

namespace quarin::records {
namespace {

// Blanks and the printable ASCII stay as they are; the separators of the
// line forms below, '%' and every other byte are escaped.
const QByteArray kKept = QByteArrayLiteral(" !\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~");

QByteArray Encode(const QByteArray& bytes) {
    return bytes.toPercentEncoding(kKept);
}

QStringList Lines(const QString& text) {
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// Goes through UTF-8 because the encoding works on bytes: "ü" becomes "%C3%BC", which TextFromUtf8
// turns back.
QString Utf8Text(const QString& text) {
    return RawBytesText(text.toUtf8());
}

QString TextFromUtf8(const QString& encoded) {
    return QString::fromUtf8(RawBytesFromText(encoded));
}

}  // namespace

const CapturedBlock* RawCapture::FindBlock(int number) const {
    for (const CapturedBlock& block : blocks) {
        if (block.number == number)
            return &block;
    }
    return nullptr;
}

QString RawBytesText(const QByteArray& bytes) {
    return QString::fromLatin1(Encode(bytes));
}

QByteArray RawBytesFromText(const QString& text) {
    return QByteArray::fromPercentEncoding(text.toLatin1());
}

QString BlocksText(const std::vector<CapturedBlock>& blocks) {
    QStringList lines;
    for (const CapturedBlock& block : blocks)
        lines << QString::number(block.number) + u'\t' + RawBytesText(block.reply);
    return lines.join(u'\n');
}

// A line of 7, a tab and "AB%0A" gives block 7 with the bytes A, B and line feed. A line without a
// tab or with an unreadable number is dropped.
std::vector<CapturedBlock> BlocksFromText(const QString& text) {
    std::vector<CapturedBlock> blocks;
    for (const QString& line : Lines(text)) {
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const int number = line.left(tab).toInt(&ok);
        if (tab < 0 || !ok)
            continue;
        blocks.push_back({number, RawBytesFromText(line.mid(tab + 1))});
    }
    return blocks;
}

QString FuelsText(const std::vector<QString>& fuels) {
    QStringList lines;
    for (const QString& fuel : fuels)
        lines << u'=' + Utf8Text(fuel);  // '=' so an empty name keeps its line
    return lines.join(u'\n');
}

// Takes off the first character without testing for '='. The names must keep their positions, as
// SessionData::FuelName finds them by index.
std::vector<QString> FuelsFromText(const QString& text) {
    std::vector<QString> fuels;
    for (const QString& line : Lines(text))
        fuels.push_back(TextFromUtf8(line.mid(1)));
    return fuels;
}

// "L<TAB>name" starts a list; "I<TAB>number<TAB>text 1<TAB>text 2" is one
// of its items.
QString ChecklistsText(const std::vector<Checklist>& checklists) {
    QStringList lines;
    for (const Checklist& list : checklists) {
        lines << QStringLiteral("L\t") + Utf8Text(list.name);
        for (const ChecklistItem& item : list.items) {
            lines << QStringLiteral("I\t") + QString::number(item.number) + u'\t' +
                         Utf8Text(item.text1) + u'\t' + Utf8Text(item.text2);
        }
    }
    return lines.join(u'\n');
}

// An "I" line joins the latest "L" line, so line order matters. Lines with a wrong field count and
// items before the first list are skipped; an unreadable item number becomes 0.
std::vector<Checklist> ChecklistsFromText(const QString& text) {
    std::vector<Checklist> lists;
    for (const QString& line : Lines(text)) {
        const QStringList fields = line.split(u'\t');
        if (fields[0] == u"L" && fields.size() == 2) {
            lists.push_back({TextFromUtf8(fields[1]), {}});
        } else if (fields[0] == u"I" && fields.size() == 4 && !lists.empty()) {
            lists.back().items.push_back(
                {fields[1].toInt(), TextFromUtf8(fields[2]), TextFromUtf8(fields[3])});
        }
    }
    return lists;
}

std::optional<int> BlockNumberOf(const QString& command) {
    if (!command.startsWith(QStringLiteral("R305")))
        return std::nullopt;
    bool ok = false;
    const int number = TrimBlanks(command.mid(4)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<QByteArray> CapturingBlockSource::Exchange(const QString& command) {
    std::optional<QByteArray> reply = inner_.Exchange(command);
    const std::optional<int> number = BlockNumberOf(command);
    // The first reply to a block number is the one kept; a repeated request still returns its own
    // reply to the caller.
    if (reply && number && capture_.FindBlock(*number) == nullptr)
        capture_.blocks.push_back({*number, *reply});
    return reply;
}

std::optional<QByteArray> CapturedBlockSource::Exchange(const QString& command) {
    const std::optional<int> number = BlockNumberOf(command);
    const CapturedBlock* block = number ? capture_.FindBlock(*number) : nullptr;
    if (block == nullptr) {
        // Stays set once raised, also by a command that is no block request, so one check after
        // decoding is enough.
        missed_ = true;
        return std::nullopt;
    }
    return block->reply;
}

}  // namespace quarin::records
