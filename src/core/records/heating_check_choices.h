#pragma once

#include <QString>

namespace quarin::records {

// The eight choice criteria of the heating check, in the record's order.
enum class HeatingCheckChoice {
    Brennwert,
    Kesseldim,
    Kesselregelung,
    Hydrab,
    Pumpe,
    Rohrdaemm,
    Heizventil,
    Fussb,
};

// The answer text of a choice index as the instrument shows it: "-" for 0,
// and an empty text for an index the criterion has no answer for (the
// instrument may send any three digits), so no lookup ever runs past a list.
// The decoder and the heating-check form print through this one table.
QString HeatingCheckChoiceText(HeatingCheckChoice criterion, int index);

}  // namespace quarin::records
