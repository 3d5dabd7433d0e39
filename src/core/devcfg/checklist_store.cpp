/*
 * Keeps checklists and their items in two tables, joined by the checklist's ID and ordered by
 * Sortnr. Functions that change several rows do so inside one Transaction, so an exception on the
 * way rolls the whole change back and no half-numbered list remains. Deleting closes the gaps in
 * the numbering, and moving exchanges the numbers of two neighbours. Edits write partial records
 * that carry only the changed fields, which leaves the other columns of the row untouched.
 */
#include "devcfg/checklist_store.h"

#include <algorithm>
#include <optional>

#include "db/connection.h"
#include "db/counters.h"
#include "db/table.h"
#include "db/transaction.h"

namespace quarin::devcfg {
namespace {

using db::Value;

// A row parked out of the way while its neighbour takes its place.
constexpr int kParked = 999;

std::vector<db::Record> Lists(db::Table& main) {
    return main.All(main.ByIndex(u"Sortnr"));
}

// The item index leads with the checklist ID, so this one key selects a checklist's items and the
// rest of the index puts them in order.
std::vector<db::Record> Items(db::Table& items, int id) {
    return items.Range(items.ByIndex(u"Sortnr"), {Value(id)});
}

// Goes by row id, not by position, so it still hits the right row after the position in `row` has
// become outdated. Swap relies on this when it writes the same row twice.
void SetSortnr(db::Table& table, const db::Record& row, int sortnr) {
    db::Record update(table.Def());
    update.SetRowId(row.RowId());
    update.Set(u"Sortnr", Value(sortnr));
    table.Update(update);
}

// Expects the rows in ascending order. Positions 1, 3, 4 become 1, 2, 3: each row moves down into
// a number that is already free, and rows that are right already are not written.
void Renumber(db::Table& table, const std::vector<db::Record>& rows) {
    int n = 1;
    for (const db::Record& row : rows) {
        if (row.Int(u"Sortnr") != n)
            SetSortnr(table, row, n);
        ++n;
    }
}

// Swaps `row` with the row numbered one above or below it among `rows`.
void Swap(db::Table& table, const std::vector<db::Record>& rows, const db::Record& row, bool up) {
    // Moving position 3 up gives a = 3 and wanted = 2.
    const int a = static_cast<int>(row.Int(u"Sortnr"));
    const int wanted = up ? a - 1 : a + 1;
    const auto neighbour = std::find_if(rows.begin(), rows.end(), [wanted](const db::Record& r) {
        return r.Int(u"Sortnr") == wanted;
    });
    // The first row has nothing above it and the last nothing below, so such a move changes
    // nothing. The same holds where the numbering has a gap next to the row.
    if (neighbour == rows.end())
        return;
    // In the example the rows go 3 to 999, 2 to 3, then 999 to 2, so the two never share a number
    // in between. Writing the target number directly would give both the same one for a moment.
    SetSortnr(table, row, kParked);
    SetSortnr(table, *neighbour, a);
    SetSortnr(table, row, wanted);
}

// Reads all checklists and compares IDs; the result is a copy of the row, empty when no ID
// matches.
std::optional<db::Record> ListById(db::Table& main, int id) {
    for (const db::Record& row : Lists(main)) {
        if (row.Int(u"ID") == id)
            return row;
    }
    return std::nullopt;
}

}  // namespace

std::vector<ChecklistEntry> LoadChecklists(db::Connection& database) {
    db::Table main(database, u"chklst_main");
    db::Table items(database, u"chklst_item");
    std::vector<ChecklistEntry> lists;
    for (const db::Record& row : Lists(main)) {
        ChecklistEntry list;
        list.id = static_cast<int>(row.Int(u"ID"));
        list.sortnr = static_cast<int>(row.Int(u"Sortnr"));
        list.title = row.Text(u"Bezeichnung");
        for (const db::Record& item : Items(items, list.id)) {
            list.items.push_back({static_cast<int>(item.Int(u"Sortnr")), item.Text(u"Bezeichnung"),
                                  item.Text(u"Text2"), static_cast<int>(item.Int(u"Laenge"))});
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

// Puts an untitled checklist at the end. `newId` is written only after the commit, so it stays
// untouched when the limit is reached or an exception is thrown.
AddResult AddChecklist(db::Connection& database, int* newId) {
    db::Table main(database, u"chklst_main");
    const std::vector<db::Record> rows = Lists(main);
    if (static_cast<int>(rows.size()) >= kMaxEditedChecklists)
        return AddResult::LimitReached;
    // Drawing the id and storing the row belong to one unit.
    db::Transaction unit(database);
    const int id = db::Counters(database).NextId(QStringLiteral("LID"));
    db::Record row = main.NewRecord();
    row.Set(u"ID", Value(id));
    // Rows come in order, so the last one has the highest position: after 1, 2, 4 the new row gets
    // 5.
    row.Set(u"Sortnr", Value(rows.empty() ? 1 : static_cast<int>(rows.back().Int(u"Sortnr")) + 1));
    row.Set(u"Bezeichnung", Value(QString()));
    main.Append(row);
    unit.Commit();
    if (newId != nullptr)
        *newId = id;
    return AddResult::Added;
}

AddResult AddChecklistItem(db::Connection& database, int id) {
    db::Table main(database, u"chklst_main");
    // Without this check an item could be stored under an ID that no checklist has.
    if (!ListById(main, id))
        return AddResult::NoChecklist;
    db::Table items(database, u"chklst_item");
    const std::vector<db::Record> rows = Items(items, id);
    if (static_cast<int>(rows.size()) >= kMaxChecklistItems)
        return AddResult::LimitReached;
    db::Record row = items.NewRecord();
    row.Set(u"ID", Value(id));
    row.Set(u"Sortnr", Value(rows.empty() ? 1 : static_cast<int>(rows.back().Int(u"Sortnr")) + 1));
    row.Set(u"Laenge", Value(0));
    items.Append(row);
    return AddResult::Added;
}

void RenameChecklist(db::Connection& database, int id, const QString& title) {
    db::Table main(database, u"chklst_main");
    const std::optional<db::Record> row = ListById(main, id);
    if (!row)
        return;
    db::Record update(main.Def());
    update.SetRowId(row->RowId());
    update.Set(u"Bezeichnung", Value(title));
    main.Update(update);
}

// The position in `item` is part of the search key and cannot be changed this way; an unknown
// position leaves the table as it is.
void UpdateChecklistItem(db::Connection& database, int id, const ChecklistItemEntry& item) {
    db::Table items(database, u"chklst_item");
    const std::optional<db::Record> row =
        items.Find(items.ByIndex(u"Sortnr"), {Value(id), Value(item.sortnr)});
    if (!row)
        return;
    db::Record update(items.Def());
    update.SetRowId(row->RowId());
    update.Set(u"Bezeichnung", Value(item.text1));
    update.Set(u"Text2", Value(item.text2));
    update.Set(u"Laenge", Value(std::clamp(item.laenge, 0, 1)));
    items.Update(update);
}

void DeleteChecklist(db::Connection& database, int id) {
    db::Transaction unit(database);
    db::Table main(database, u"chklst_main");
    db::Table items(database, u"chklst_item");
    // The items go together with their checklist, in the same unit, so none are left behind under
    // a removed ID.
    items.RemoveRange(items.ByIndex(u"Sortnr"), {Value(id)});
    if (const std::optional<db::Record> row = ListById(main, id))
        main.Remove(row->RowId());
    Renumber(main, Lists(main));
    unit.Commit();
}

void DeleteChecklistItem(db::Connection& database, int id, int sortnr) {
    db::Transaction unit(database);
    db::Table items(database, u"chklst_item");
    items.RemoveRange(items.ByIndex(u"Sortnr"), {Value(id), Value(sortnr)});
    // Read again after the removal, so the numbering runs over the remaining items only.
    Renumber(items, Items(items, id));
    unit.Commit();
}

// An unknown id still commits, but an empty unit.
void MoveChecklist(db::Connection& database, int id, bool up) {
    db::Transaction unit(database);
    db::Table main(database, u"chklst_main");
    const std::optional<db::Record> row = ListById(main, id);
    if (row)
        Swap(main, Lists(main), *row, up);
    unit.Commit();
}

void MoveChecklistItem(db::Connection& database, int id, int sortnr, bool up) {
    db::Transaction unit(database);
    db::Table items(database, u"chklst_item");
    const std::optional<db::Record> row =
        items.Find(items.ByIndex(u"Sortnr"), {Value(id), Value(sortnr)});
    if (row)
        Swap(items, Items(items, id), *row, up);
    unit.Commit();
}

// Discards everything stored and writes `lists` instead; an empty vector leaves both tables empty.
// If anything throws before the commit, the old checklists are back.
void ReplaceChecklists(db::Connection& database, const std::vector<ChecklistEntry>& lists) {
    db::Transaction unit(database);
    db::Table main(database, u"chklst_main");
    db::Table items(database, u"chklst_item");
    db::Counters counters(database);
    main.Empty();
    items.Empty();
    // Ids are drawn afresh from the reset counter and those in `lists` are ignored, while
    // positions are taken over as given.
    counters.SetId(QStringLiteral("LID"), 0);
    for (const ChecklistEntry& list : lists) {
        const int id = counters.NextId(QStringLiteral("LID"));
        db::Record row = main.NewRecord();
        row.Set(u"ID", Value(id));
        row.Set(u"Sortnr", Value(list.sortnr));
        row.Set(u"Bezeichnung", Value(list.title));
        main.Append(row);
        for (const ChecklistItemEntry& item : list.items) {
            db::Record entry = items.NewRecord();
            entry.Set(u"ID", Value(id));
            entry.Set(u"Sortnr", Value(item.sortnr));
            entry.Set(u"Bezeichnung", Value(item.text1));
            entry.Set(u"Text2", Value(item.text2));
            entry.Set(u"Laenge", Value(item.laenge));
            items.Append(entry);
        }
    }
    unit.Commit();
}

}  // namespace quarin::devcfg
