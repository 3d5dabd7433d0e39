#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "reports/report_generation.h"
#include "reports/template_store.h"

namespace quarin {
struct WindowContext;
}
namespace quarin::db {
class Connection;
}

namespace quarin::reports {

class PageView;

// The report template processor of the running program: it holds the
// system database connection, makes reports on the output window's document
// and remembers the last one for the template editor. Made by the start step
// that attaches the templates; owned by the main window.
class ReportService final : public QObject {
    Q_OBJECT
public:
    ReportService(WindowContext& context, QObject* parent);
    ~ReportService() override;

    // Opens the system database (once; a second start keeps the open one);
    // false (after a message) when it cannot.
    bool AttachSystemDatabase();
    // The connection behind the templates; null while none is attached.
    db::Connection* SystemConnection() const { return system_.get(); }
    // The templates, while the system database is attached.
    std::optional<TemplateStore> Templates() const;

    // Lays out the report of a stored measurement on the output window's
    // document and shows page 1 in `view`, else in the output window's own
    // preview. The status bar tells a missing template; a template error is
    // shown once. Nothing happens while the main database is unavailable.
    std::optional<ReportOutcome> ShowReport(std::int64_t mid, PageView* view = nullptr,
                                            ReportPlace place = ReportPlace::MeasurementList);

    // The report in the output window itself, for print, preview, PDF and mail.
    std::optional<ReportOutcome> OpenInOutputWindow(
        std::int64_t mid, ReportPlace place = ReportPlace::MeasurementList);

    // The measurement and template of the last report, for the editor.
    std::optional<std::int64_t> LastMeasurement() const { return lastMid_; }
    const QString& LastTemplateId() const { return lastTemplateId_; }

    // The program's service, once start-up has made it.
    static ReportService* Find(QObject* mainWindow);

private:
    WindowContext& context_;
    std::unique_ptr<db::Connection> system_;
    std::optional<std::int64_t> lastMid_;
    QString lastTemplateId_;
};

}  // namespace quarin::reports
