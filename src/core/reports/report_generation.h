#pragma once

#include <QString>
#include <optional>

#include "reports/template_interpreter.h"

namespace quarin::db {
class Connection;
}

namespace quarin::reports {

class PageDocument;
class TemplateStore;
struct ReportMeasurement;

// What became of a report. The document holds what was laid out.
struct ReportOutcome {
    // The id the report was made with; when no template exists, the id that
    // was looked for first.
    QString templateId;
    bool templateFound = false;
    // For the main window's status bar: empty, or "Rep. <id> nicht gefunden".
    QString statusText;
    // A template that failed part-way; shown to the user once.
    std::optional<TemplateError> error;

    bool Complete() const { return templateFound && !error; }
};

// Where a report is asked for. The heating-check forms print the owner,
// the site and the building data only when made in the customers window,
// which has a customer and an installation selected; the measurement list
// and the command line have neither.
enum class ReportPlace { MeasurementList, CustomersWindow };

// Lays out the report of one measurement on the document, replacing what it
// held: the "HEADER" block, then the template of the measurement's family,
// kind and record version. Without a template the document is left empty.
ReportOutcome GenerateReport(PageDocument& document, const ReportMeasurement& measurement,
                             const TemplateStore& templates, const ReportEnvironment& environment);

// The report of a stored measurement, read from the main database; nullopt
// for an unknown MID. Raises db::DbError.
std::optional<ReportOutcome> GenerateStoredReport(PageDocument& document,
                                                  db::Connection& mainDatabase, std::int64_t mid,
                                                  const TemplateStore& templates,
                                                  const ReportEnvironment& environment,
                                                  ReportPlace place = ReportPlace::MeasurementList);

// The lines GenerateReport runs for a template id: the header block and
// the template, before blocks are inserted (line numbers of errors count
// these lines and the inserted ones).
QStringList AssembledTemplate(const TemplateStore& templates, const QString& id);

}  // namespace quarin::reports
