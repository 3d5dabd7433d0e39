#pragma once

#include <QString>
#include <optional>

#include "reports/page_document.h"
#include "reports/template_interpreter.h"
#include "reports/template_tokens.h"

// The pieces of the template interpreter, one file per group of commands.
namespace quarin::reports {

struct ReportMeasurement;

// The text of a failing command; nullopt when it ran.
using CommandError = std::optional<QString>;

// The state of one template run the commands share.
struct TemplateRun {
    PageDocument& doc;
    const ReportMeasurement& measurement;
    const ReportEnvironment& environment;
    // Where the next field starts, in mm: "XPOS" sets it, every field moves
    // it on by its length, "NL" resets it; wrapped texts continue there.
    double column = 0;

    // A text field: written at the cursor, the column moves on by `length`.
    void Field(const QString& text, TextAlign align, double length);
};

// The alignment word of a field; "V" (flowing) only where it is allowed.
std::optional<TextAlign> ReadAlignment(TemplateTokens& tokens, bool allowFlowing);

// "M1.", "M2.", "T2.", "B2.", "E2.", "DIFF", "WLIN.".
CommandError RunMeasurementField(TemplateRun& run, const QString& word, TemplateTokens& tokens);
CommandError RunRowField(TemplateRun& run, const QString& word, TemplateTokens& tokens);
CommandError RunDifference(TemplateRun& run, TemplateTokens& tokens);
CommandError RunNoxLine(TemplateRun& run, const QString& word);

// "RDF", "RDFS", "MLIST", "MLIST2".
CommandError RunValueList(TemplateRun& run, TemplateTokens& tokens, bool restricted);
CommandError RunEventList(TemplateRun& run, TemplateTokens& tokens, bool table);

// "TDIAG", "T2DIAG", "PDIAG", "P2DIAG", "P3DIAG", "UDIAG", "MDIAG"; false
// when the word names no diagram.
bool IsDiagramCommand(const QString& word);
CommandError RunDiagram(TemplateRun& run, const QString& word, TemplateTokens& tokens);

// A value row's text read as a number, as the report script reads numbers.
double RowNumber(const ReportMeasurement& measurement, int nr);

}  // namespace quarin::reports
