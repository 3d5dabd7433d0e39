/*
 * Finds the current report template and the template store by starting from the program's main
 * widget, which is taken from the window context's workspace. Nothing is kept between calls, so
 * the answers follow whatever editor or report was used last.
 */
#include "app/lang/report_scripts.h"

#include <QWidget>

#include "app/reports/report_service.h"
#include "app/reports/template_editor_window.h"
#include "app/shell/window_context.h"

namespace quarin {
namespace {

class ProgramScripts final : public ReportScripts {
public:
    explicit ProgramScripts(WindowContext& context) : context_(context) {}

    QString CurrentId() const override {
        QWidget* main = MainWidget();
        if (main == nullptr)
            return {};
        // The template the developer has on show wins over the last report's.
        if (auto* editor = main->findChild<reports::TemplateEditorWindow*>();
            editor != nullptr && editor->isVisible() && editor->Session() != nullptr) {
            const QString shown = editor->Session()->SelectedId();
            if (!shown.isEmpty())
                return shown;
        }
        // Also reached when the editor exists but is hidden, has no session or has nothing
        // selected.
        const reports::ReportService* service = reports::ReportService::Find(main);
        return service != nullptr ? service->LastTemplateId() : QString();
    }

    std::optional<reports::TemplateStore> Templates() const override {
        const reports::ReportService* service = reports::ReportService::Find(MainWidget());
        if (service == nullptr)
            return std::nullopt;
        return service->Templates();
    }

private:
    // Null when the workspace is not a widget; CurrentId answers that with an empty id.
    QWidget* MainWidget() const { return dynamic_cast<QWidget*>(&context_.workspace); }
    // A reference, so the context must outlive this object.
    WindowContext& context_;
};

}  // namespace

std::unique_ptr<ReportScripts> ProgramReportScripts(WindowContext& context) {
    return std::make_unique<ProgramScripts>(context);
}

}  // namespace quarin
