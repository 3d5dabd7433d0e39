#pragma once

#include "app/shell/window_registry.h"

namespace quarin {

class Workspace;

// Abilities of the data views that other windows use after they changed the
// database (the read-out, the imports), found by dynamic_cast on the view
// the workspace returns.
class RereadTarget {
public:
    virtual ~RereadTarget() = default;
    // Reads the table again and repaints, keeping the filters.
    virtual void Reread() = 0;
};

class MeasurementGroupTarget {
public:
    virtual ~MeasurementGroupTarget() = default;
    // Sets the "Gruppe" list, clears both assignment check boxes and applies
    // the filter (index 1 after a read-out: the last transfer).
    virtual void SelectMeasurementGroup(int index) = 0;
};

// After the instrument dialog stored data: opens the entry's view (or brings
// it to the front); the measurement list shows the last transfer, other
// views read their table again.
void ShowAfterTransfer(Workspace& workspace, WindowEntry entry);

// The sync view works on the transfer tables that a read-out or a file
// import empties and fills again: it is closed for the time of the transfer
// and, when it was open, opened again on the new content afterwards.
class SyncViewPause {
public:
    explicit SyncViewPause(Workspace& workspace);
    ~SyncViewPause();
    SyncViewPause(const SyncViewPause&) = delete;
    SyncViewPause& operator=(const SyncViewPause&) = delete;

private:
    Workspace& workspace_;
    bool wasOpen_ = false;
};

}  // namespace quarin
