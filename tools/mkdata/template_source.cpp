/*
 * Reads the report templates listed in a tab-separated manifest, together with the text file that
 * belongs to each row. ReadTemplateFolder walks the manifest once: it skips blank and comment
 * lines, demands the header, then checks a row's cells before it opens that row's template. The
 * first fault raises a SourceError, so no partial list is returned.
 */
#include "mkdata/template_source.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include "db/schema.h"
#include "mkdata/source_error.h"

namespace quarin::mkdata {
namespace {

QString ReadUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    // With Stateless, a character cut off at the end of the file is an error too. The error state
    // is valid only after the conversion to QString on the next line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(file.readAll());
    if (decoder.hasError())
        throw SourceError(QStringLiteral("%1: not valid UTF-8").arg(path));
    return text;
}

// The column name is passed in only for the message. An empty cell fails, while a negative number
// passes.
int ParseNumber(const QString& path, int line, const QString& what, const QString& cell) {
    bool ok = false;
    const int value = cell.toInt(&ok);
    if (!ok)
        throw SourceError(
            QStringLiteral("%1:%2: %3 \"%4\" is not a number").arg(path).arg(line).arg(what, cell));
    return value;
}

}  // namespace

std::vector<TemplateEntry> ReadTemplateFolder(const QString& folder) {
    const QDir dir(folder);
    const QString manifest = dir.filePath(QString::fromLatin1(kTemplateManifestName));
    const QStringList lines = ReadUtf8(manifest).split(u'\n');
    const QString header = QStringLiteral("ID\tTitel\tMessart\tVersion\tGeraet");
    const db::TableDef& table = db::RequireTable(db::DatabaseKind::System, u"printmain");
    const int idWidth = table.FindField(u"ID")->width;
    const int titleWidth = table.FindField(u"Titel")->width;
    const int instrumentWidth = table.FindField(u"Geraet")->width;

    std::vector<TemplateEntry> entries;
    QSet<QString> ids;
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        // Counted from the loop index, so skipped lines are included and the number matches the
        // one an editor shows.
        const int lineNo = i + 1;
        QString line = lines[i];
        // Only the CR is removed. Trimming the line would drop a trailing tab, and with it an
        // empty last cell.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // The first line that is neither blank nor a comment must equal the header exactly, which
        // pins the column order the cell indexes below rely on.
        if (!headerSeen) {
            if (line != header)
                throw SourceError(
                    QStringLiteral("%1:%2: expected the header line "
                                   "\"ID<TAB>Titel<TAB>Messart<TAB>Version<TAB>Geraet\"")
                        .arg(manifest)
                        .arg(lineNo));
            headerSeen = true;
            continue;
        }
        // Empty cells are kept: "A1<TAB>Title<TAB>1<TAB>2<TAB>" still gives five cells, the last
        // one an empty instrument.
        const QStringList cells = line.split(u'\t');
        if (cells.size() != 5)
            throw SourceError(QStringLiteral("%1:%2: expected 5 cells separated by tabs, found %3")
                                  .arg(manifest)
                                  .arg(lineNo)
                                  .arg(cells.size()));
        TemplateEntry entry;
        entry.id = cells[0];
        entry.title = cells[1];
        entry.kind = ParseNumber(manifest, lineNo, QStringLiteral("Messart"), cells[2]);
        entry.version = ParseNumber(manifest, lineNo, QStringLiteral("Version"), cells[3]);
        entry.instrument = cells[4];
        // The ID also becomes a file name further down, so an empty one is refused as well as one
        // that is too long.
        if (entry.id.isEmpty() || entry.id.size() > idWidth)
            throw SourceError(QStringLiteral("%1:%2: the ID must have 1 to %3 characters")
                                  .arg(manifest)
                                  .arg(lineNo)
                                  .arg(idWidth));
        if (entry.title.size() > titleWidth || entry.instrument.size() > instrumentWidth)
            throw SourceError(QStringLiteral("%1:%2: Titel or Geraet longer than the field")
                                  .arg(manifest)
                                  .arg(lineNo));
        // IDs that differ only in letter case would name the same file on Windows, so they count
        // as duplicates.
        if (ids.contains(entry.id.toCaseFolded()))
            throw SourceError(QStringLiteral("%1:%2: the ID %3 appears twice")
                                  .arg(manifest)
                                  .arg(lineNo)
                                  .arg(entry.id));
        ids.insert(entry.id.toCaseFolded());
        QString text = ReadUtf8(dir.filePath(entry.id + QStringLiteral(".psc")));
        // Existing CR LF pairs are reduced to LF first, or the join below would turn them into CR
        // CR LF. Mixed input such as "a<CR LF>b<LF>c" ends up with CR LF at both breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        entry.text = text.split(u'\n').join(QStringLiteral("\r\n"));
        entries.push_back(std::move(entry));
    }
    // Reached by a manifest that is empty or holds only comments. A header without rows is
    // accepted and gives an empty list.
    if (!headerSeen)
        throw SourceError(QStringLiteral("%1: the header line is missing").arg(manifest));
    return entries;
}

}  // namespace quarin::mkdata
