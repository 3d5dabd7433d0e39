/*
 * Writes checklists to a semicolon-separated file and reads them back, with the first field of a
 * line telling its kind. Nesting rests on line order alone: an item belongs to the last checklist
 * line above it. Ids and positions are not written, so loading derives new positions from the
 * order and leaves ids to whoever stores the result.
 */
#include "devcfg/checklist_file.h"

#include <QFileInfo>

#include "base/text_helpers.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"

namespace quarin::devcfg {

bool SaveChecklistFile(const QString& path, const std::vector<ChecklistEntry>& lists,
                       const QDateTime& savedAt) {
    exchange::CsvWriter writer(u';', false);
    writer.AddText(QStringLiteral("L"));
    writer.AddText(QStringLiteral("Checklistenset ") +
                   savedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    writer.EndLine();
    for (const ChecklistEntry& list : lists) {
        writer.AddText(QStringLiteral("M"));
        writer.AddText(list.title);
        writer.EndLine();
        for (const ChecklistItemEntry& item : list.items) {
            writer.AddText(QStringLiteral("I"));
            writer.AddText(item.text1);
            writer.AddText(item.text2);
            writer.AddInteger(item.laenge);
            writer.EndLine();
        }
    }
    return writer.SaveFile(path);
}

ChecklistFile LoadChecklistFile(const QString& path) {
    ChecklistFile file;
    exchange::CsvReader reader(u';');
    // A missing or unreadable file returns with `found` still false, which tells it apart from a
    // readable file that holds no checklists.
    if (!QFileInfo(path).isFile() || !reader.LoadFile(path))
        return file;
    file.found = true;
    for (int line = 0; line < reader.LineCount(); ++line) {
        reader.ReadLine(line);
        const QString kind = TrimBlanks(reader.NextText()).toUpper();
        if (kind == u"M") {
            // Checked only when a further checklist line turns up, so a file with exactly the
            // limit is not marked as truncated.
            if (static_cast<int>(file.lists.size()) >= kMaxEditedChecklists) {
                file.truncated = true;
                break;
            }
            ChecklistEntry list;
            list.sortnr = static_cast<int>(file.lists.size()) + 1;
            list.title = reader.NextText();
            file.lists.push_back(std::move(list));
        } else if (kind == u"I" && !file.lists.empty()) {
            ChecklistItemEntry item;
            item.sortnr = line;
            item.text1 = reader.NextText();
            item.text2 = reader.NextText();
            item.laenge = static_cast<int>(std::clamp<std::int64_t>(reader.NextInteger(), 0, 1));
            // Items past the limit are dropped while reading goes on, so later checklists still
            // load.
            if (static_cast<int>(file.lists.back().items.size()) < kMaxChecklistItems)
                file.lists.back().items.push_back(std::move(item));
        }
    }
    return file;
}

}  // namespace quarin::devcfg
