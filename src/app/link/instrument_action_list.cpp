#include "app/link/instrument_actions.h"

// Each operation of the instrument dialog declares its factory here and adds
// one line below, e.g.
//   InstrumentAction MakeReadOutAction();   // app/link/read_out_action.cpp
//   ...
//   actions.push_back(MakeReadOutAction());
namespace quarin {

std::vector<InstrumentAction> AllInstrumentActions() {
    std::vector<InstrumentAction> actions;
    return actions;
}

}  // namespace quarin
