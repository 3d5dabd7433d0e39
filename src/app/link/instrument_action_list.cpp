#include "app/link/instrument_actions.h"

// Each operation of the instrument dialog declares its factory here and adds
// one line below, e.g.
//   InstrumentAction MakeReadOutAction();   // app/link/read_out_action.cpp
//   ...
//   actions.push_back(MakeReadOutAction());
namespace quarin {

InstrumentAction MakeReadOutAction();            // app/link/read_out_action.cpp
InstrumentAction MakeFetchInspectorsAction();    // app/link/read_out_action.cpp
InstrumentAction MakeSendInstallationsAction();  // app/link/write_actions.cpp
InstrumentAction MakeSendInspectorsAction();     // app/link/write_actions.cpp
InstrumentAction MakeClearMemoryAction();        // app/link/write_actions.cpp
InstrumentAction MakeSetClockAction();           // app/link/write_actions.cpp

std::vector<InstrumentAction> AllInstrumentActions() {
    std::vector<InstrumentAction> actions;
    actions.push_back(MakeReadOutAction());
    actions.push_back(MakeFetchInspectorsAction());
    actions.push_back(MakeSendInstallationsAction());
    actions.push_back(MakeSendInspectorsAction());
    actions.push_back(MakeClearMemoryAction());
    actions.push_back(MakeSetClockAction());
    return actions;
}

}  // namespace quarin
