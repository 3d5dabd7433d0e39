#include "app/reports/output_registration.h"

#include "app/reports/output_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "shell/user_settings.h"

namespace quarin {

void RegisterOutputWindow(WindowRegistry& registry) {
    // The output window is a service window: made once at start, hidden
    // until a report asks for it, owned by the main window (Qt's parent
    // ownership) so it lives exactly as long as the program.
    registry.AddStartHook([](WindowContext& context) {
        if (reports::FindOutputWindow() != nullptr)
            return;
        auto* parent = dynamic_cast<QWidget*>(&context.workspace);
        if (parent == nullptr)
            return;
        new reports::OutputWindow(
            reports::OutputWindow::Dependencies{context.services, UserSettings::Instance(),
                                                context.config, &context.language},
            parent);
    });
}

}  // namespace quarin
