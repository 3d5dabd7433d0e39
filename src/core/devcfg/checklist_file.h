#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "devcfg/checklist_store.h"

// Checklist files (".chklst"): "L;Checklistenset <date>", then "M;<title>"
// per checklist followed by its items "I;<text 1>;<text 2>;<answer type>".
namespace quarin::devcfg {

bool SaveChecklistFile(const QString& path, const std::vector<ChecklistEntry>& lists,
                       const QDateTime& savedAt);

struct ChecklistFile {
    bool found = false;
    std::vector<ChecklistEntry> lists;
    // More checklists were in the file than the editor keeps; the first ones
    // were taken.
    bool truncated = false;
};
// Lines other than "M" and "I" are skipped, as are items before the first
// checklist. An item's position is its line number in the file, so the
// file's order stays.
ChecklistFile LoadChecklistFile(const QString& path);

}  // namespace quarin::devcfg
