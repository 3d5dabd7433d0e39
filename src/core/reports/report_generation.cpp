/*
 * Turns a measurement into a laid-out document. A stored measurement is loaded first and offered
 * to the heating-check form; if that declines, the template path picks an id, begins the document
 * and runs the header block and template through the interpreter. An unknown measurement gives no
 * outcome at all, while a missing template and a template that fails part-way are reported inside
 * the outcome.
 */
#include "reports/report_generation.h"
#include "base/text_helpers.h"

#include "reports/heating_check_parties.h"
#include "reports/heating_check_report.h"
#include "reports/page_document.h"
#include "reports/report_measurement.h"
#include "reports/template_ids.h"
#include "reports/template_store.h"

namespace quarin::reports {
namespace {

QString HeaderId() {
    return QString::fromLatin1(kHeaderTemplateId);
}

}  // namespace

QStringList AssembledTemplate(const TemplateStore& templates, const QString& id) {
    const std::optional<ReportTemplate> report = templates.Read(id);
    // The line break keeps the header's last line from running into the template's first. An id
    // that cannot be read adds nothing, so the result is then the header alone.
    const QString text = templates.BlockText(HeaderId()) + QStringLiteral("\r\n") +
                         (report ? report->text : QString());
    return SplitTextLines(text);
}

ReportOutcome GenerateReport(PageDocument& document, const ReportMeasurement& measurement,
                             const TemplateStore& templates, const ReportEnvironment& environment) {
    const records::MeasurementRow& row = measurement.measurement.row;
    ReportOutcome outcome;
    const std::optional<QString> id = templates.ReportIdFor(row.Messart, row.Version);
    if (!id) {
        outcome.templateId = ReportTemplateId(row.Messart, row.Version);
        outcome.statusText = TemplateNotFoundText(outcome.templateId);
        // Beginning an untitled document drops whatever an earlier report left there, so a failed
        // lookup cannot show the previous pages.
        document.BeginDocument(QString());
        return outcome;
    }
    outcome.templateId = *id;
    outcome.templateFound = true;
    // Address and foot texts are handed over separately because the interpreter inserts them while
    // running; the header is already part of the assembled lines.
    const TemplateBlocks blocks{templates.BlockText(QString::fromLatin1(kAddressTemplateId)),
                                templates.BlockText(QString::fromLatin1(kFootTemplateId))};
    const std::optional<ReportTemplate> report = templates.Read(*id);
    document.BeginDocument(report->title);
    document.SetMargin(u'L', 15);
    document.SetMargin(u'T', 10);
    document.SetPenWidth(0.2);
    outcome.error =
        RunTemplate(document, AssembledTemplate(templates, *id), measurement, environment, blocks);
    return outcome;
}

std::optional<ReportOutcome> GenerateStoredReport(PageDocument& document,
                                                  db::Connection& mainDatabase, std::int64_t mid,
                                                  const TemplateStore& templates,
                                                  const ReportEnvironment& environment,
                                                  ReportPlace place) {
    const std::optional<ReportMeasurement> measurement = LoadReportMeasurement(mainDatabase, mid);
    if (!measurement)
        return std::nullopt;
    // The heating checks print their inspection forms instead of a template.
    const records::MeasurementRow& row = measurement->measurement.row;
    // Stays empty for other kinds and outside the customers window. A measurement without an AID
    // is looked up as 0.
    std::optional<HeatingCheckParties> parties;
    if (place == ReportPlace::CustomersWindow && IsHeatingCheckKind(row.Messart))
        parties = LoadHeatingCheckParties(mainDatabase, row.AID.value_or(0));
    // True means the form has been laid out and no template may run after it. The outcome then has
    // an empty templateId, and templateFound is set so that Complete() holds.
    if (HeatingCheckReport(document, measurement->measurement, parties)) {
        ReportOutcome outcome;
        outcome.templateFound = true;
        return outcome;
    }
    return GenerateReport(document, *measurement, templates, environment);
}

}  // namespace quarin::reports
