#include "app/reports/report_service.h"
#include "app/reports/template_editor_window.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "base/services.h"
#include "lang/language_service.h"

namespace quarin {

void RegisterTemplateEditor(WindowRegistry& registry) {
    // Start step 16: the report template processor attaches the system
    // database; it lives as long as the main window that owns it.
    registry.AddStartHook([](WindowContext& context) {
        auto* parent = dynamic_cast<QWidget*>(&context.workspace);
        if (parent == nullptr)
            return;
        reports::ReportService* service = reports::ReportService::Find(parent);
        if (service == nullptr)
            service = new reports::ReportService(context, parent);
        service->AttachSystemDatabase();
    });
    // The editor is a window of its own beside the output window; the entry
    // shows it and puts nothing into a tab.
    registry.Register(
        {WindowEntry::TemplateProcessor,
         QString::fromLatin1(reports::TemplateEditorWindow::kWindowName), WindowKind::TabView,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             auto* parent = dynamic_cast<QWidget*>(&context.workspace);
             reports::ReportService* service = reports::ReportService::Find(parent);
             if (service == nullptr || !service->LastMeasurement()) {
                 const QString key = QStringLiteral("@OPENMEASUREMENT");
                 const QString text = context.language.GetText(
                     QString::fromLatin1(reports::TemplateEditorWindow::kWindowName), key);
                 context.services.prompter.ShowInfo(
                     text == key ? QStringLiteral("Open measurement window first!") : text);
                 return nullptr;
             }
             auto* window = parent->findChild<reports::TemplateEditorWindow*>();
             if (window == nullptr)
                 window = new reports::TemplateEditorWindow(context, *service, parent);
             window->Open();
             return nullptr;
         }});
}

}  // namespace quarin
