#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "reports/template_store.h"

namespace quarin {

struct WindowContext;

// The report template that the language editor's source panel edits in
// script mode, and the templates it is read from and written to.
class ReportScripts {
public:
    virtual ~ReportScripts() = default;
    // The id of the current report template; empty when there is none.
    virtual QString CurrentId() const = 0;
    // The templates; nothing while the system database is not attached.
    virtual std::optional<reports::TemplateStore> Templates() const = 0;
};

// The program's: the template the template editor shows, else the one of
// the last report, from the report template processor's connections.
std::unique_ptr<ReportScripts> ProgramReportScripts(WindowContext& context);

}  // namespace quarin
