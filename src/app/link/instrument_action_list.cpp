#include "app/link/instrument_actions.h"

// Each operation of the instrument dialog declares its factory here and adds
// one line below, e.g.
//   InstrumentAction MakeReadOutAction();   // app/link/read_out_action.cpp
//   ...
//   actions.push_back(MakeReadOutAction());
namespace quarin {

InstrumentAction MakeReadOutAction();          // app/link/read_out_action.cpp
InstrumentAction MakeFetchInspectorsAction();  // app/link/read_out_action.cpp

std::vector<InstrumentAction> AllInstrumentActions() {
    std::vector<InstrumentAction> actions;
    actions.push_back(MakeReadOutAction());
    actions.push_back(MakeFetchInspectorsAction());
    return actions;
}

}  // namespace quarin
