#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quarin::db {
class Connection;
}

// The checklists kept on the PC (`chklst_main`, `chklst_item`) and the edits
// of the checklist window. Positions (`Sortnr`) run 1, 2, 3, ... after every
// change, so the order sent to the instrument is the order shown.
namespace quarin::devcfg {

inline constexpr int kMaxEditedChecklists = 4;
inline constexpr int kMaxChecklistItems = 20;

struct ChecklistItemEntry {
    int sortnr = 0;
    QString text1, text2;
    int laenge = 0;  // 0 yes/no question, 1 entry of five characters
};

struct ChecklistEntry {
    int id = 0;
    int sortnr = 0;
    QString title;
    std::vector<ChecklistItemEntry> items;  // in Sortnr order
};

// Every checklist with its items, in `Sortnr` order.
std::vector<ChecklistEntry> LoadChecklists(db::Connection& database);

enum class AddResult { Added, LimitReached, NoChecklist };
// A new empty checklist at the end; refused at four.
AddResult AddChecklist(db::Connection& database, int* newId = nullptr);
// A new yes/no item at the end of checklist `id`; refused at twenty.
AddResult AddChecklistItem(db::Connection& database, int id);

void RenameChecklist(db::Connection& database, int id, const QString& title);
void UpdateChecklistItem(db::Connection& database, int id, const ChecklistItemEntry& item);

// Removes a checklist with its items, or one item, and numbers the rest anew.
void DeleteChecklist(db::Connection& database, int id);
void DeleteChecklistItem(db::Connection& database, int id, int sortnr);

// Swaps with the neighbour above or below; at the top or bottom nothing moves.
void MoveChecklist(db::Connection& database, int id, bool up);
void MoveChecklistItem(db::Connection& database, int id, int sortnr, bool up);

// Replaces every stored checklist by `lists` in one unit of work (a failure
// keeps the previous ones); ids are handed out anew from 1. Titles and items
// keep the positions given.
void ReplaceChecklists(db::Connection& database, const std::vector<ChecklistEntry>& lists);

}  // namespace quarin::devcfg
