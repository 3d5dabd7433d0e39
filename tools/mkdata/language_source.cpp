#include "mkdata/language_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include "db/schema.h"
#include "mkdata/source_error.h"

namespace quarin::mkdata {
namespace {

int Width(const char16_t* table, const char16_t* field) {
    return db::RequireTable(db::DatabaseKind::Language, table).FindField(field)->width;
}

[[noreturn]] void Fail(const QString& fileName, int line, const QString& message) {
    if (line > 0)
        throw SourceError(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message));
    throw SourceError(QStringLiteral("%1: %2").arg(fileName, message));
}

}  // namespace

LanguageFile ParseLanguageFile(const QString& fileName, const QByteArray& content) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(content);
    if (decoder.hasError())
        Fail(fileName, 0, QStringLiteral("not valid UTF-8"));

    LanguageFile file;
    file.windowId = QFileInfo(fileName).completeBaseName();
    if (file.windowId.isEmpty() || file.windowId.size() > Width(u"window", u"WindowId"))
        Fail(fileName, 0,
             QStringLiteral("the file name must be the window id (1 to %1 characters)")
                 .arg(Width(u"window", u"WindowId")));
    file.caption = file.windowId;

    const QString header = QStringLiteral("ID\t") + LanguageCodes().join(u'\t');
    const int keyWidth = Width(u"Component", u"ID");
    const int textWidth = Width(u"Component", u"DE");
    const int captionWidth = Width(u"window", u"caption");
    bool headerSeen = false;
    QSet<QString> keys;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (!headerSeen) {
            if (line == header) {
                headerSeen = true;
                continue;
            }
            // Settings of the file come before the column header; after it
            // every line is a text row, message keys beginning with "@" included.
            const QStringList parts = line.split(u'\t');
            if (parts.size() != 2)
                Fail(fileName, lineNo,
                     QStringLiteral("expected \"@group\", \"@caption\" or the header \"%1\"")
                         .arg(QString(header).replace(u'\t', QStringLiteral("<TAB>"))));
            if (parts[0] == QStringLiteral("@group")) {
                if (parts[1] != QStringLiteral("W") && parts[1] != QStringLiteral("R"))
                    Fail(fileName, lineNo, QStringLiteral("@group must be W or R"));
                file.group = parts[1];
            } else if (parts[0] == QStringLiteral("@caption")) {
                if (parts[1].isEmpty() || parts[1].size() > captionWidth)
                    Fail(fileName, lineNo,
                         QStringLiteral("@caption must have 1 to %1 characters").arg(captionWidth));
                file.caption = parts[1];
            } else {
                Fail(fileName, lineNo, QStringLiteral("unknown setting \"%1\"").arg(parts[0]));
            }
            continue;
        }
        const QStringList cells = line.split(u'\t');
        if (cells.size() != 7)
            Fail(fileName, lineNo,
                 QStringLiteral("expected a key and 6 texts separated by tabs, found %1 cells")
                     .arg(cells.size()));
        LanguageRow row;
        row.key = cells[0];
        if (row.key.isEmpty() || row.key.size() > keyWidth)
            Fail(fileName, lineNo,
                 QStringLiteral("the key must have 1 to %1 characters").arg(keyWidth));
        if (row.key != row.key.trimmed())
            Fail(fileName, lineNo,
                 QStringLiteral("the key \"%1\" has blanks at an end").arg(row.key));
        const QString folded = row.key.toCaseFolded();
        if (keys.contains(folded))
            Fail(fileName, lineNo, QStringLiteral("the key \"%1\" appears twice").arg(row.key));
        keys.insert(folded);
        for (int c = 0; c < 6; ++c) {
            const QString& cell = cells[c + 1];
            // An empty text is written as "."; an empty cell is a forgotten one.
            if (cell.isEmpty())
                Fail(
                    fileName, lineNo,
                    QStringLiteral("the %1 text of \"%2\" is empty (write \".\" for an empty text)")
                        .arg(LanguageCodes()[c], row.key));
            if (cell.size() > textWidth)
                Fail(fileName, lineNo,
                     QStringLiteral("the %1 text of \"%2\" is longer than %3 characters")
                         .arg(LanguageCodes()[c], row.key)
                         .arg(textWidth));
            row.texts[static_cast<std::size_t>(c)] = cell;
        }
        file.rows.push_back(std::move(row));
    }
    if (!headerSeen)
        Fail(fileName, 0, QStringLiteral("the column header line is missing"));
    return file;
}

LanguageFile ReadLanguageFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return ParseLanguageFile(path, file.readAll());
}

std::vector<LanguageFile> ReadLanguageFolder(const QString& folder) {
    std::vector<LanguageFile> files;
    QSet<QString> windows;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        LanguageFile file = ReadLanguageFile(dir.filePath(name));
        const QString folded = file.windowId.toCaseFolded();
        if (windows.contains(folded))
            throw SourceError(QStringLiteral("%1: the window %2 has a second file (window names "
                                             "are matched ignoring letter case)")
                                  .arg(dir.filePath(name), file.windowId));
        windows.insert(folded);
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace quarin::mkdata
