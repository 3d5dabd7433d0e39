#pragma once

#include <QStringList>

namespace quarin {
class InstrumentLink;
}
namespace quarin::db {
class Connection;
}

namespace quarin::devcfg {

struct ChecklistTransfer {
    bool done = false;      // every exchange went through
    QStringList exchanged;  // the lines sent or received, for the window's memo
};

// Writes the stored checklists (at most 8, each at most 20 items) into the
// instrument: the directory, then the titles, then the items in order. Stops
// at the first exchange that fails or that the instrument refuses.
ChecklistTransfer SendChecklists(InstrumentLink& link, db::Connection& mainDatabase);

// Reads the instrument's checklists; they replace the stored ones only when
// the whole transfer went through.
ChecklistTransfer FetchChecklists(InstrumentLink& link, db::Connection& mainDatabase);

}  // namespace quarin::devcfg
