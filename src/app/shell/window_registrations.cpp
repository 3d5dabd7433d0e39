#include "app/shell/window_registry.h"

// Each window declares its registration function here and adds one call
// below, e.g.
//   void RegisterCustomerView(WindowRegistry& registry);   // app/views/...
//   ...
//   RegisterCustomerView(registry);
namespace quarin {

void RegisterInstrumentDialog(WindowRegistry& registry);  // app/link/instrument_dialog.cpp

void RegisterOutputWindow(WindowRegistry& registry);     // app/reports/output_registration.cpp
void RegisterExternDialog(WindowRegistry& registry);     // app/exchange/extern_dialog.cpp
void RegisterChecklistWindow(WindowRegistry& registry);  // app/devcfg/checklist_window.cpp

void RegisterAllWindows(WindowRegistry& registry) {
    static_cast<void>(registry);
    RegisterOutputWindow(registry);
    RegisterInstrumentDialog(registry);
    RegisterExternDialog(registry);
    RegisterChecklistWindow(registry);
}

}  // namespace quarin
