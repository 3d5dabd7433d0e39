/*
 * Turns a tab-separated text file into a window's group, caption and keyed rows.
 * ReadLanguageTextFile loads the bytes and takes the window id from the file name;
 * ParseLanguageTextFile then walks the lines in two phases, optional directives up to the header
 * line and rows after it. The first problem ends the walk with a message in `error`, which callers
 * must check before using the rows.
 */
#include "lang/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace quarin {
namespace {

// Compared as a whole line; its column order is also the order in which cells are copied into
// TextRow::texts.
const QString kHeader = QStringLiteral("ID\tDE\tEN\tIT\tSP\tFR\tIC");

}  // namespace

LanguageTextFileResult ParseLanguageTextFile(const QString& windowId, const QByteArray& utf8) {
    LanguageTextFileResult result;
    result.file.windowId = windowId;
    result.file.caption = windowId;
    const QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    bool headerSeen = false;
    QSet<QString> keys;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int lineNo = i + 1;
        // Returns a copy of the result as it stands, so entries parsed before the bad line are
        // still in it.
        auto fail = [&](const QString& why) {
            result.error = QStringLiteral("%1:%2: %3").arg(windowId).arg(lineNo).arg(why);
            return result;
        };
        // Applies to rows as well, so a key cannot begin with "#".
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (!headerSeen) {
            if (line.startsWith(QStringLiteral("@group\t"))) {
                result.file.group = line.mid(7);
                continue;
            }
            if (line.startsWith(QStringLiteral("@caption\t"))) {
                result.file.caption = line.mid(9);
                continue;
            }
            if (line != kHeader)
                return fail(QStringLiteral("expected the header line \"%1\"").arg(kHeader));
            headerSeen = true;
            continue;
        }
        const QStringList cells = line.split(u'\t');
        if (cells.size() != 7)
            return fail(
                QStringLiteral("expected 7 tab-separated cells, found %1").arg(cells.size()));
        if (cells[0].isEmpty())
            return fail(QStringLiteral("empty key"));
        // Folded only for the duplicate check, as lookups ignore letter case; the entry keeps the
        // key as written.
        const QString folded = cells[0].toLower();
        if (keys.contains(folded))
            return fail(QStringLiteral("key %1 occurs twice").arg(cells[0]));
        keys.insert(folded);
        LanguageTextFile::Entry entry;
        entry.key = cells[0];
        entry.line = lineNo;
        for (int c = 0; c < 6; ++c)
            entry.row.texts[static_cast<size_t>(c)] = cells[c + 1];
        result.file.entries.append(entry);
    }
    // Reached when the text held nothing but empty lines, comments and directives.
    if (!headerSeen) {
        result.error = QStringLiteral("%1: no header line \"%2\"").arg(windowId, kHeader);
    }
    return result;
}

LanguageTextFileResult ReadLanguageTextFile(const QString& path) {
    QFile file(path);
    const QString windowId = QFileInfo(path).completeBaseName();
    if (!file.open(QIODevice::ReadOnly)) {
        LanguageTextFileResult result;
        result.error = QStringLiteral("%1: cannot be read").arg(path);
        return result;
    }
    return ParseLanguageTextFile(windowId, file.readAll());
}

}  // namespace quarin
