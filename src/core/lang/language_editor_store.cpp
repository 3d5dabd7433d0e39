/*
 * Reads and edits the texts of one language database file over a connection of its own, and
 * converts rows and keys to the forms used on the clipboard and in source code. A store comes from
 * Open; its methods then build a table object on the shared connection for the length of a call.
 * Rows travel as LanguageTextEntry, whose row id is what SetText and RemoveRow need to reach the
 * row again. AddRow looks the key up before adding, and StoreGerman and PasteRows add through it.
 * Texts stay in stored, encoded form; StoreGerman and SetWindowCaption do the encoding themselves.
 */
#include "lang/language_editor_store.h"

#include <QFileInfo>
#include <algorithm>

#include "base/progress.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "lang/languages.h"
#include "lang/text_row.h"

namespace quarin {
namespace {

// Position of FR in kLanguages and therefore in an entry's texts; the two must stay in step.
// FindText also uses it as the last language searched.
constexpr int kFrench = 4;
constexpr int kMaxKeysPerLine = 100;

// Each text is read from the column named by the language's code and put in the slot given by its
// index, so the order of the table's columns does not matter.
LanguageTextEntry FromRecord(const db::Record& record) {
    LanguageTextEntry out{record.RowId(), record.Text(u"windowID"), record.Text(u"ID"), {}};
    for (const LanguageInfo& info : kLanguages)
        out.texts[static_cast<std::size_t>(info.index)] =
            record.Text(QString::fromLatin1(info.code));
    return out;
}

// at() throws std::out_of_range for an index outside 0 to 5; a negative one becomes a huge size_t
// in the cast and is caught the same way.
QString LanguageField(int index) {
    return QString::fromLatin1(kLanguages.at(static_cast<std::size_t>(index)).code);
}

bool Blank(const QString& text) {
    return text.trimmed().isEmpty();
}

}  // namespace

std::unique_ptr<LanguageEditorStore> LanguageEditorStore::Open(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    try {
        // The constructor is private and out of reach of std::make_unique, hence the plain new.
        return std::unique_ptr<LanguageEditorStore>(
            new LanguageEditorStore(path, db::Connection::Open(path, db::DatabaseKind::Language)));
    } catch (const db::DbError&) {
        return nullptr;
    }
}

LanguageEditorStore::LanguageEditorStore(QString path, std::unique_ptr<db::Connection> connection)
    : path_(std::move(path)), db_(std::move(connection)) {}

// Defined here because the header only forward-declares db::Connection, and unique_ptr needs the
// complete type to delete it.
LanguageEditorStore::~LanguageEditorStore() = default;

std::vector<LanguageWindowRow> LanguageEditorStore::Windows(const QString& group) const {
    db::Table table(*db_, u"window");
    std::vector<LanguageWindowRow> out;
    for (const db::Record& row : table.All()) {
        if (row.Text(u"Group").compare(group, Qt::CaseInsensitive) == 0)
            out.push_back({row.Text(u"Group"), row.Text(u"WindowId"), row.Text(u"caption")});
    }
    // Windows whose captions are equal, letter case aside, keep the order in which the table gave
    // them.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    return out;
}

bool LanguageEditorStore::AddWindow(const QString& group, const QString& id) {
    db::Table table(*db_, u"window");
    // Upper-cased before the lookup, so that the check and the new row use the same id: "main" is
    // sought and stored as "MAIN", while the caption stays "main".
    const QString windowId = id.toUpper();
    if (table.Find(table.ByIndex(u"IndexName"), {db::Value(group), db::Value(windowId)}))
        return false;
    db::Record row = table.NewRecord();
    row.Set(u"Group", group);
    row.Set(u"WindowId", windowId);
    row.Set(u"caption", id);
    table.Append(row);
    return true;
}

void LanguageEditorStore::SetWindowCaption(const QString& windowId, const QString& caption) {
    db::Table table(*db_, u"window");
    const QString group = QStringLiteral("W");
    std::optional<db::Record> row =
        table.Find(table.ByIndex(u"IndexName"), {db::Value(group), db::Value(windowId)});
    // Moving the record out leaves the optional engaged, so `row` further down still tells a found
    // record from a new one.
    db::Record record = row ? std::move(*row) : table.NewRecord();
    record.ClearAssigned();
    record.Set(u"caption", EncodeStoredText(caption));
    if (row) {
        table.Update(record);
        return;
    }
    record.Set(u"Group", group);
    record.Set(u"WindowId", windowId);
    table.Append(record);
}

std::vector<LanguageTextEntry> LanguageEditorStore::Rows(const QString& windowId) const {
    db::Table table(*db_, u"Component");
    std::vector<LanguageTextEntry> out;
    // Only the first field of the "windowID;ID" index is given, so the range spans all keys of
    // that window.
    for (const db::Record& row : table.Range(table.ByIndex(u"ID"), {db::Value(windowId)}))
        out.push_back(FromRecord(row));
    return out;
}

std::vector<LanguageTextEntry> LanguageEditorStore::AllRows() const {
    db::Table table(*db_, u"Component");
    std::vector<LanguageTextEntry> out;
    for (const db::Record& row : table.All(table.ByIndex(u"ID")))
        out.push_back(FromRecord(row));
    return out;
}

std::optional<LanguageTextEntry> LanguageEditorStore::Find(const QString& windowId,
                                                           const QString& id) const {
    db::Table table(*db_, u"Component");
    const auto row = table.Find(table.ByIndex(u"ID"), {db::Value(windowId), db::Value(id)});
    if (!row)
        return std::nullopt;
    return FromRecord(*row);
}

bool LanguageEditorStore::AddRow(const QString& windowId, const QString& id,
                                 const std::array<QString, 6>& texts) {
    if (Find(windowId, id))
        return false;
    db::Table table(*db_, u"Component");
    db::Record row = table.NewRecord();
    row.Set(u"windowID", windowId);
    row.Set(u"ID", id);
    for (const LanguageInfo& info : kLanguages)
        row.Set(QString::fromLatin1(info.code), texts[static_cast<std::size_t>(info.index)]);
    table.Append(row);
    return true;
}

// The record carries just the row id and one language field, so the update names none of the row's
// other texts. `stored` must already be encoded.
void LanguageEditorStore::SetText(std::int64_t rowId, int languageIndex, const QString& stored) {
    db::Table table(*db_, u"Component");
    db::Record row = table.NewRecord();
    row.SetRowId(rowId);
    row.Set(LanguageField(languageIndex), stored);
    table.Update(row);
}

void LanguageEditorStore::RemoveRow(std::int64_t rowId) {
    db::Table(*db_, u"Component").Remove(rowId);
}

std::int64_t LanguageEditorStore::ClearWindow(const QString& windowId) {
    db::Table table(*db_, u"Component");
    return table.RemoveRange(table.ByIndex(u"ID"), {db::Value(windowId)});
}

void LanguageEditorStore::StoreGerman(const QString& windowId, const QString& key,
                                      const QString& text) {
    // A window's line feeds are stored as the CR LF line break ("||") of
    // the stored texts, which the translation turns back into line feeds.
    QString lines = text;
    // Existing CR LF pairs are reduced to LF first; otherwise the next step would turn them into
    // CR CR LF. Both "a\nb" and "a\r\nb" end up stored as "a||b".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\n', QStringLiteral("\r\n"));
    const QString stored = EncodeStoredText(lines);
    if (const auto existing = Find(windowId, key)) {
        SetText(existing->rowId, 0, stored);
        return;
    }
    // The other five languages stay empty, so lookups in them fall back to this German text until
    // a translation is entered.
    std::array<QString, 6> texts;
    texts[0] = stored;
    AddRow(windowId, key, texts);
}

int LanguageEditorStore::PasteRows(const QString& windowId, const QString& clipboard) {
    QStringList lines = clipboard.split(u'\n');
    int added = 0;
    db::Transaction unit(*db_);
    // CopyLine puts a line break before each row, so what precedes the first break is no row and
    // index 0 is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 2 || fields[1].isEmpty())
            continue;
        std::array<QString, 6> texts;
        // Fields 0 and 1 are window and ID, so text t sits in field t + 2. The line
        // "W1<TAB>@OK<TAB>Ja<TAB>Yes" has four fields: DE gets "Ja", EN gets "Yes", and the
        // remaining languages become empty.
        for (std::size_t t = 0; t < texts.size(); ++t) {
            const qsizetype field = static_cast<qsizetype>(t) + 2;
            texts[t] = field < fields.size() ? fields[field] : QString();
        }
        if (AddRow(windowId, fields[1], texts))
            ++added;
    }
    unit.Commit();
    return added;
}

QStringList LanguageEditorStore::MergeFrench(const QString& otherPath, bool apply,
                                             Progress& progress) {
    QStringList log;
    // Compared by canonical path, so that the same file reached through a link or a relative path
    // is also recognised; merging a file with itself gives an empty log.
    if (QFileInfo(otherPath).canonicalFilePath() == QFileInfo(path_).canonicalFilePath())
        return log;
    const std::unique_ptr<LanguageEditorStore> other = Open(otherPath);
    if (!other)
        throw db::CannotConnect(otherPath);
    const std::vector<LanguageTextEntry> rows = AllRows();
    progress.StartProgress(QStringLiteral("Import"), true);
    progress.ProgressTotal(static_cast<int>(rows.size()));
    db::Transaction unit(*db_);
    for (const LanguageTextEntry& row : rows) {
        // Cancelling leaves the loop but still reaches the commit, so French texts taken up to
        // then are kept and the log covers the rows walked.
        if (progress.ProgressCancelled())
            break;
        progress.ProgressText(row.windowId + u' ' + row.id);
        progress.ProgressPosition(-1);
        const auto theirs = other->Find(row.windowId, row.id);
        if (!theirs)
            continue;
        const QString& mine = row.texts[kFrench];
        const QString& their = theirs->texts[kFrench];
        // The mark stays empty, and the row is passed over, when their text is blank or both are
        // equal; a blank French text therefore never replaces ours. The comparison of two filled
        // texts heeds letter case.
        QString mark;
        if (Blank(mine) && !Blank(their))
            mark = QStringLiteral("N;");
        else if (!Blank(mine) && !Blank(their) && mine != their)
            mark = QStringLiteral("E;");
        if (mark.isEmpty())
            continue;
        // With our text empty and theirs "Oui", row @OK of window W1 gives "N;W1:@OK;;Oui".
        log << mark + row.windowId + u':' + row.id + u';' + mine + u';' + their;
        if (apply)
            SetText(row.rowId, kFrench, their);
    }
    unit.Commit();
    progress.CloseProgress();
    return log;
}

QString CopyLine(const LanguageTextEntry& entry) {
    QStringList fields{entry.windowId, entry.id};
    for (const QString& text : entry.texts)
        fields << text;
    return u'\n' + fields.join(u'\t');
}

std::optional<std::size_t> FindText(const std::vector<LanguageTextEntry>& rows, const QString& text,
                                    std::size_t start) {
    // Each string contains the empty string, so without this check an empty search would report
    // the row at `start`.
    if (text.isEmpty())
        return std::nullopt;
    for (std::size_t i = start; i < rows.size(); ++i) {
        // IC is not searched: it mostly repeats IT.
        for (int language = 0; language <= kFrench; ++language) {
            if (rows[i].texts[static_cast<std::size_t>(language)].contains(text,
                                                                           Qt::CaseInsensitive))
                return i;
        }
    }
    return std::nullopt;
}

// "'Größe ändern'" loses its outer quotes, is upper-cased and becomes "@GROESSEAENDERN".
// Characters other than umlauts, "ß" and blanks are kept, punctuation included.
QString ProposeTextKey(const QString& germanText) {
    QString text = germanText;
    if (text.startsWith(u'\''))
        text.remove(0, 1);
    if (text.endsWith(u'\''))
        text.chop(1);
    QString key = QStringLiteral("@");
    for (const QChar c : text.toUpper()) {
        if (c == u'Ä')
            key += QStringLiteral("AE");
        else if (c == u'Ö')
            key += QStringLiteral("OE");
        else if (c == u'Ü')
            key += QStringLiteral("UE");
        else if (c == u'ß' || c == QChar(0x1E9E))
            key += QStringLiteral("SS");
        else if (c != u' ')
            key += c;
    }
    return key;
}

QStringList SourceTextKeys(const QString& source) {
    QStringList keys;
    for (const QString& line : source.split(u'\n')) {
        qsizetype from = 0;
        // The search resumes behind the closing quote of the last key. In "GetText('W1', '@OK')"
        // the window name is passed over, as no "@" follows its quote, and "@OK" is taken without
        // quotes. A key left open ends the line's search; repeated keys stay in the list.
        for (int found = 0; found < kMaxKeysPerLine; ++found) {
            const qsizetype start = line.indexOf(QStringLiteral("'@"), from);
            if (start < 0)
                break;
            const qsizetype end = line.indexOf(u'\'', start + 1);
            if (end < 0)
                break;
            keys << line.mid(start + 1, end - start - 1);
            from = end + 1;
        }
    }
    return keys;
}

// Gives, for example, "GetText('W1', '@OK')", a form in which SourceTextKeys finds the key again
// as long as it starts with "@".
QString TextLookupCall(const QString& windowId, const QString& key) {
    return QStringLiteral("GetText('") + windowId + QStringLiteral("', '") + key +
           QStringLiteral("')");
}

QString ScriptKeyText(const QString& key) {
    return u'\'' + key + u'\'';
}

}  // namespace quarin
