#include "app/link/instrument_actions.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "app/views/view_targets.h"
#include "db/connection.h"
#include "link/instrument_link.h"
#include "link/read_out.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

// The dialog's buttons "Messdaten vom Gerät holen" and "Prüfer vom Gerät
// holen": the core read-out and inspector fetch on the dialog's link and the
// program's main database. Progress, status and result lines reach the
// dialog through the link's display.
namespace quarin {
InstrumentAction MakeReadOutAction() {
    return {InstrumentButton::ReadOut,
            [](InstrumentActionContext& context) {
                {
                    const SyncViewPause pause(context.window->workspace);
                    ReadOut(context.link, *ActionDatabase(context),
                            ReadOutOptions::FromConfig(context.window->config));
                }
                ShowAfterTransfer(context.window->workspace, WindowEntry::Measurements);
            },
            &ActionDatabaseOpen};
}

InstrumentAction MakeFetchInspectorsAction() {
    return {InstrumentButton::FetchInspectors,
            [](InstrumentActionContext& context) {
                FetchInspectors(context.link, *ActionDatabase(context));
                ShowAfterTransfer(context.window->workspace, WindowEntry::Inspectors);
            },
            &ActionDatabaseOpen};
}

}  // namespace quarin
