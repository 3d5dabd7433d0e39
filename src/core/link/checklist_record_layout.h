#pragma once

#include <QString>
#include <array>

#include "records/record_text.h"

// The instrument's checklist memory: a directory ("R411"/"W411") and numbered
// lines ("R412"/"W412"), the titles first and then the items of checklist 1,
// 2, ... without a gap. Both directions come from these columns.
namespace quarin {

inline constexpr int kInstrumentChecklists = 8;
inline constexpr int kChecklistTextWidth = 28;

struct ChecklistDirectory {
    int lists = 0;  // as the instrument reports it
    int totalLines = 0;
    std::array<int, kInstrumentChecklists> itemCounts{};
};

struct ChecklistLine {
    int type = 0;  // answer type of an item, 0 for a title
    QString text1, text2;
};

ChecklistDirectory ReadChecklistDirectory(const records::RecordText& reply);
// "W411": lists in 2, total lines in 3, then eight item counts in 2 places.
QString BuildChecklistDirectory(const ChecklistDirectory& directory);

// "R412" + the line number right-aligned in three places.
QString ChecklistLineRequest(int line);
// Texts trimmed of blanks.
ChecklistLine ReadChecklistLine(const records::RecordText& reply);
// "W412": line number and type in three places each, both texts padded or
// cut to 28 characters.
QString BuildChecklistLine(int line, const ChecklistLine& content);

}  // namespace quarin
