#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quarin {

class Progress;
namespace db {
class Connection;
}

// One row of table `window`: a translatable window ("W") or report script ("R").
struct LanguageWindowRow {
    QString group;
    QString windowId;
    QString caption;
};

// One row of table `Component`, texts as stored (encoded), in the order
// DE EN IT SP FR IC.
struct LanguageTextEntry {
    std::int64_t rowId = 0;
    QString windowId;
    QString id;
    std::array<QString, 6> texts;
};

// The language editor's own, writable connection to the language database.
// Every write is committed at once, so the translation service, which reads
// the same file, sees it on its next lookup. Methods raise DbError.
class LanguageEditorStore {
public:
    // Nothing when the file is missing or is not a language database.
    static std::unique_ptr<LanguageEditorStore> Open(const QString& path);
    ~LanguageEditorStore();

    const QString& Path() const { return path_; }

    // Sorted by caption, letter case ignored.
    std::vector<LanguageWindowRow> Windows(const QString& group) const;
    // "New Record" on the tree: `WindowId` upper-cased, `caption` as typed.
    // False when (group, id) exists.
    bool AddWindow(const QString& group, const QString& id);
    // "Check windows": finds or makes the "W" row and sets its caption,
    // encoded as stored text.
    void SetWindowCaption(const QString& windowId, const QString& caption);

    // The rows of one window, ordered by "windowID;ID".
    std::vector<LanguageTextEntry> Rows(const QString& windowId) const;
    std::vector<LanguageTextEntry> AllRows() const;
    std::optional<LanguageTextEntry> Find(const QString& windowId, const QString& id) const;
    // False when (window, id) exists.
    bool AddRow(const QString& windowId, const QString& id,
                const std::array<QString, 6>& texts = {});
    void SetText(std::int64_t rowId, int languageIndex, const QString& stored);
    void RemoveRow(std::int64_t rowId);
    // "Clear": every row of the window; how many.
    std::int64_t ClearWindow(const QString& windowId);
    // Harvest: finds or makes (window, key) and stores the text, encoded, as "DE".
    void StoreGerman(const QString& windowId, const QString& key, const QString& text);

    // "Paste": every line but the first is "window<TAB>ID<TAB>DE…IC"; the
    // source window is skipped and the row added to `windowId`. Rows whose
    // key exists there already are left out. How many were added.
    int PasteRows(const QString& windowId, const QString& clipboard);

    // "Import": French texts of another language file. Returns the log lines
    // ("N;…" where ours was blank, "E;…" where both differ); the texts are
    // taken only when `apply`. Cancelling the progress stops the walk.
    QStringList MergeFrench(const QString& otherPath, bool apply, Progress& progress);

private:
    LanguageEditorStore(QString path, std::unique_ptr<db::Connection> connection);
    QString path_;
    std::unique_ptr<db::Connection> db_;
};

// "Copy": the line appended to the clipboard (tab-separated, leading line break).
QString CopyLine(const LanguageTextEntry& entry);

// "Search": the index of the first row from `start` on whose DE, EN, IT, SP
// or FR text contains `text`, letter case ignored.
std::optional<std::size_t> FindText(const std::vector<LanguageTextEntry>& rows, const QString& text,
                                    std::size_t start);

// The key proposed for a German text: "@" + upper case, umlauts as AE/OE/UE,
// "ß" as SS, blanks removed; surrounding "'" dropped first.
QString ProposeTextKey(const QString& germanText);

// "Prüfen": the keys of a source text, each "'@…'" (at most 100 a line).
QStringList SourceTextKeys(const QString& source);

// The lookup inserted into a source text, or into a report script.
QString TextLookupCall(const QString& windowId, const QString& key);
QString ScriptKeyText(const QString& key);

}  // namespace quarin
