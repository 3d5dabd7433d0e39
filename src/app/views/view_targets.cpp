/*
 * Refreshes a data view after a transfer according to the ability it implements, and keeps an open
 * sync view closed for the lifetime of a SyncViewPause.
 */
#include "app/views/view_targets.h"

#include <QWidget>

#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "views/measurement_filter.h"

namespace quarin {

void ShowAfterTransfer(Workspace& workspace, WindowEntry entry) {
    if (!workspace.Open(entry))
        return;
    QWidget* view = workspace.FindView(entry);
    if (auto* list = dynamic_cast<MeasurementGroupTarget*>(view))
        list->SelectMeasurementGroup(views::kGroupLastTransfer);
    else if (auto* table = dynamic_cast<RereadTarget*>(view))
        table->Reread();
}

SyncViewPause::SyncViewPause(Workspace& workspace) : workspace_(workspace) {
    // wasOpen_ takes CloseView's result, so the destructor reopens nothing when no view was found
    // or closing returned false.
    if (QWidget* view = workspace_.FindView(WindowEntry::Sync))
        wasOpen_ = workspace_.CloseView(view);
}

SyncViewPause::~SyncViewPause() {
    if (wasOpen_)
        workspace_.Open(WindowEntry::Sync);
}

}  // namespace quarin
