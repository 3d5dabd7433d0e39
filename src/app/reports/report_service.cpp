/*
 * Makes reports from stored measurements on the output window's document, with templates read
 * through the system database connection held here. That connection has to be attached first:
 * without it Templates() is empty and ShowReport returns without doing anything. ShowReport
 * generates the report, remembers its measurement and template, passes on messages and then brings
 * a view up to date; OpenInOutputWindow builds on it and also shows the window.
 */
#include "app/reports/report_service.h"

#include "app/reports/output_window.h"
#include "app/shell/window_context.h"
#include "base/services.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

namespace quarin::reports {

ReportService::ReportService(WindowContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    setObjectName(QStringLiteral("Tformprocess_service"));
}

ReportService::~ReportService() = default;

// A changed path opens a new connection. A failed open also drops the old one, so Templates()
// turns empty instead of serving the earlier database.
bool ReportService::AttachSystemDatabase() {
    if (system_ && system_->Path() == context_.config.SystemDatabasePath)
        return true;
    try {
        system_ =
            db::Connection::Open(context_.config.SystemDatabasePath, db::DatabaseKind::System);
        return true;
    } catch (const db::DbError& error) {
        system_.reset();
        context_.services.prompter.ShowError(error.Message());
        return false;
    }
}

std::optional<TemplateStore> ReportService::Templates() const {
    if (!system_)
        return std::nullopt;
    return TemplateStore(*system_, context_.data.Main());
}

std::optional<ReportOutcome> ReportService::ShowReport(std::int64_t mid, PageView* view,
                                                       ReportPlace place) {
    db::Connection* main = context_.data.Main();
    OutputWindow* output = FindOutputWindow();
    const std::optional<TemplateStore> templates = Templates();
    // These preconditions are checked before the status bar or the document is touched; the caller
    // gets nullopt and the user no message.
    if (context_.config.DatabaseUnavailable || main == nullptr || output == nullptr || !templates)
        return std::nullopt;
    context_.workspace.SetStatusText(QString());
    std::optional<ReportOutcome> outcome;
    try {
        const ReportEnvironment environment{context_.services.translator,
                                            context_.config.CompanyPrint,
                                            context_.config.PicturesFolder};
        outcome =
            GenerateStoredReport(output->Document(), *main, mid, *templates, environment, place);
    } catch (const db::DbError& error) {
        context_.services.prompter.ShowError(error.Message());
        return std::nullopt;
    }
    if (!outcome)
        return std::nullopt;
    // Remembered even when the outcome carries a template error, so the editor can open the very
    // template that failed.
    lastMid_ = mid;
    lastTemplateId_ = outcome->templateId;
    if (!outcome->statusText.isEmpty())
        context_.workspace.SetStatusText(outcome->statusText);
    if (outcome->error)
        context_.services.prompter.ShowError(outcome->error->Message());
    if (view != nullptr) {
        output->AttachView(view);
    } else {
        output->RefreshView();
    }
    return outcome;
}

std::optional<ReportOutcome> ReportService::OpenInOutputWindow(std::int64_t mid,
                                                               ReportPlace place) {
    OutputWindow* output = FindOutputWindow();
    if (output == nullptr)
        return std::nullopt;
    std::optional<ReportOutcome> outcome = ShowReport(mid, &output->OwnView(), place);
    // An outcome with a template error still shows the window; nullopt leaves it as it was.
    if (outcome)
        output->ShowPreviewWindow();
    return outcome;
}

// A null main window gives null, so callers may pass the result of a failed cast.
ReportService* ReportService::Find(QObject* mainWindow) {
    return mainWindow ? mainWindow->findChild<ReportService*>() : nullptr;
}

}  // namespace quarin::reports
