/*
 * Gathers the operations of the instrument dialog into one list and gives them a common way to the
 * main database. The dialog matches entries to its buttons by their InstrumentButton value, so the
 * order here does not decide where a button appears.
 */
#include "app/link/instrument_actions.h"

#include "app/shell/window_context.h"
#include "shell/data_module.h"

// Each operation of the instrument dialog declares its factory here and adds
// one line below, e.g.
//   InstrumentAction MakeReadOutAction();   // app/link/read_out_action.cpp
//   ...
//   actions.push_back(MakeReadOutAction());
namespace quarin {

// Defined in the files named beside them; a declaration without its definition shows up as a link
// error.
InstrumentAction MakeReadOutAction();            // app/link/read_out_action.cpp
InstrumentAction MakeFetchInspectorsAction();    // app/link/read_out_action.cpp
InstrumentAction MakeSendInstallationsAction();  // app/link/write_actions.cpp
InstrumentAction MakeSendInspectorsAction();     // app/link/write_actions.cpp
InstrumentAction MakeClearMemoryAction();        // app/link/write_actions.cpp
InstrumentAction MakeSetClockAction();           // app/link/write_actions.cpp
InstrumentAction MakeImportXmlAction();          // app/link/file_import_actions.cpp
InstrumentAction MakeImportCloudAction();        // app/link/file_import_actions.cpp

// Looked up again on each call, so a result should not be kept beyond the operation.
db::Connection* ActionDatabase(const InstrumentActionContext& context) {
    return context.window != nullptr ? context.window->data.Main() : nullptr;
}

bool ActionDatabaseOpen(const InstrumentActionContext& context) {
    return ActionDatabase(context) != nullptr;
}

// Use one entry per button: with two for the same one, the dialog takes the later.
std::vector<InstrumentAction> AllInstrumentActions() {
    std::vector<InstrumentAction> actions;
    actions.push_back(MakeReadOutAction());
    actions.push_back(MakeFetchInspectorsAction());
    actions.push_back(MakeSendInstallationsAction());
    actions.push_back(MakeSendInspectorsAction());
    actions.push_back(MakeClearMemoryAction());
    actions.push_back(MakeSetClockAction());
    actions.push_back(MakeImportXmlAction());
    actions.push_back(MakeImportCloudAction());
    return actions;
}

}  // namespace quarin
