/*
 * Loads the language texts of a folder and refuses what the language database could not hold.
 * ReadLanguageFolder takes each file through decoding, parsing, CheckLanguageFile and a test for
 * duplicate windows, in that order. The first problem ends the run with a SourceError, so a caller
 * gets either the complete list or nothing.
 */
#include "mkdata/language_source.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include "db/schema.h"
#include "lang/languages.h"
#include "mkdata/source_error.h"

namespace quarin::mkdata {
namespace {

// Limits come from the schema, so they follow a change of a field's width. Table and field must
// exist there, as the result of FindField is dereferenced at once.
int Width(const char16_t* table, const char16_t* field) {
    return db::RequireTable(db::DatabaseKind::Language, table).FindField(field)->width;
}

[[noreturn]] void Fail(const QString& path, int line, const QString& message) {
    if (line > 0)
        throw SourceError(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message));
    throw SourceError(QStringLiteral("%1: %2").arg(path, message));
}

}  // namespace

void CheckLanguageFile(const QString& path, const LanguageTextFile& file) {
    const int windowWidth = Width(u"window", u"WindowId");
    if (file.windowId.isEmpty() || file.windowId.size() > windowWidth)
        Fail(path, 0,
             QStringLiteral("the file name must be the window id of 1 to %1 characters")
                 .arg(windowWidth));
    if (file.group != QStringLiteral("W") && file.group != QStringLiteral("R"))
        Fail(path, 0, QStringLiteral("@group must be W or R, not \"%1\"").arg(file.group));
    const int captionWidth = Width(u"window", u"caption");
    if (file.caption.size() > captionWidth)
        Fail(path, 0, QStringLiteral("@caption is longer than %1 characters").arg(captionWidth));
    const int keyWidth = Width(u"Component", u"ID");
    // The width of the DE column serves as the limit for the texts of each language.
    const int textWidth = Width(u"Component", u"DE");
    for (const LanguageTextFile::Entry& entry : file.entries) {
        if (entry.key.size() > keyWidth)
            Fail(path, entry.line,
                 QStringLiteral("the key is longer than %1 characters").arg(keyWidth));
        // The texts stand in the order of kLanguages, so the same index finds the code for the
        // message.
        for (std::size_t c = 0; c < entry.row.texts.size(); ++c) {
            // The database would cut a longer text without a word.
            if (entry.row.texts[c].size() > textWidth)
                Fail(path, entry.line,
                     QStringLiteral("the %1 text of %2 is longer than %3 characters")
                         .arg(QString::fromLatin1(kLanguages[c].code), entry.key)
                         .arg(textWidth));
        }
    }
}

std::vector<LanguageTextFile> ReadLanguageFolder(const QString& folder) {
    std::vector<LanguageTextFile> files;
    QSet<QString> windows;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly))
            Fail(path, 0, QStringLiteral("cannot be read: %1").arg(source.errorString()));
        const QByteArray content = source.readAll();
        // Stateless makes a character cut off at the end of the file count as an error instead of
        // waiting for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder converts only when its result is turned into a QString, so hasError() below
        // depends on this assignment although the text itself is not used.
        [[maybe_unused]] const QString decoded = decoder(content);
        if (decoder.hasError())
            Fail(path, 0, QStringLiteral("is not valid UTF-8"));
        // The parser gets the name without its last suffix, so "Main.tsv" is passed as "Main".
        LanguageTextFileResult result =
            ParseLanguageTextFile(QFileInfo(path).completeBaseName(), content);
        if (!result.error.isEmpty())
            throw SourceError(QStringLiteral("%1 (in %2)").arg(result.error, path));
        CheckLanguageFile(path, result.file);
        // A file system that tells letter case apart can hold both "Main.tsv" and "main.tsv";
        // folding makes the second one fail.
        const QString folded = result.file.windowId.toCaseFolded();
        if (windows.contains(folded))
            Fail(path, 0,
                 QStringLiteral("the window %1 has a second file").arg(result.file.windowId));
        windows.insert(folded);
        files.push_back(std::move(result.file));
    }
    return files;
}

}  // namespace quarin::mkdata
