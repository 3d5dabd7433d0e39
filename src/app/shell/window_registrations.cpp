/*
 * Fills the window registry through one explicit list of calls, so that each window's entry, kind
 * and factory can be found later by WindowEntry. Nothing is created here: the functions only hand
 * over registrations, and a widget is made when its factory is called.
 */
#include "app/shell/window_registry.h"

// Each window declares its registration function here and adds one call
// below, e.g.
//   void RegisterCustomerView(WindowRegistry& registry);   // app/views/...
//   ...
//   RegisterCustomerView(registry);
namespace quarin {

// These declarations stand in for headers, so adding a window pulls none of its types in here. A
// name or parameter that differs from the definition shows up only when linking.
void RegisterInstrumentDialog(WindowRegistry& registry);  // app/link/instrument_dialog.cpp

void RegisterOutputWindow(WindowRegistry& registry);     // app/reports/output_registration.cpp
void RegisterExternDialog(WindowRegistry& registry);     // app/exchange/extern_dialog.cpp
void RegisterChecklistWindow(WindowRegistry& registry);  // app/devcfg/checklist_window.cpp
void RegisterLogoWindow(WindowRegistry& registry);       // app/devcfg/logo_window.cpp
void RegisterFooterWindow(WindowRegistry& registry);     // app/devcfg/footer_window.cpp
void RegisterTemplateEditor(WindowRegistry& registry);   // app/reports/template_editor_*.cpp
void RegisterUpdateWindows(WindowRegistry& registry);    // app/devcfg/update_registration.cpp

void RegisterDatabaseWindows(WindowRegistry& registry);  // app/db/db_windows_registration.cpp
// app/shell/settings_windows_registration.cpp
void RegisterSettingsWindows(WindowRegistry& registry);
void RegisterLanguageEditor(WindowRegistry& registry);   // app/lang/language_editor_window.cpp
void RegisterMeasurementList(WindowRegistry& registry);  // app/views/views_registration.cpp
void RegisterInspectorView(WindowRegistry& registry);    // app/views/views_registration.cpp
void RegisterCustomerView(WindowRegistry& registry);     // app/views/views_registration.cpp
void RegisterSyncView(WindowRegistry& registry);         // app/views/views_registration.cpp

// The order of the calls matters only where two windows register the same entry, since Register
// lets the later one replace the earlier. A function that is declared above but not called here
// leaves its entries without a window.
void RegisterAllWindows(WindowRegistry& registry) {
    static_cast<void>(registry);
    RegisterOutputWindow(registry);
    RegisterTemplateEditor(registry);
    RegisterInstrumentDialog(registry);
    RegisterExternDialog(registry);
    RegisterChecklistWindow(registry);
    RegisterLogoWindow(registry);
    RegisterFooterWindow(registry);
    RegisterUpdateWindows(registry);
    RegisterDatabaseWindows(registry);
    RegisterSettingsWindows(registry);
    RegisterLanguageEditor(registry);
    RegisterMeasurementList(registry);
    RegisterInspectorView(registry);
    RegisterCustomerView(registry);
    RegisterSyncView(registry);
}

}  // namespace quarin
