#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "base/translator.h"
#include "shell/global_config.h"

namespace quarin::reports {

class PageDocument;
struct ReportMeasurement;

// A template that cannot be run on: the 1-based line of the assembled script
// (header and inserted blocks count) and the reading position in that line.
struct TemplateError {
    int line = 0;
    int column = 0;
    QString text;

    bool operator==(const TemplateError&) const = default;
    // "Line n, Col c", CR, "Error: " and the text, as the user is shown it.
    QString Message() const;
};

// What a template may draw on besides the measurement.
struct ReportEnvironment {
    const Translator& translator;
    const CompanyPrintData& company;
    QString picturesFolder;  // ends with the separator
};

// The blocks a template can insert with "ADDRESS" and "FOOT".
struct TemplateBlocks {
    QString address;
    QString foot;
};

// Runs the lines of an assembled template script on the document, from the
// first line to the last, an error or a stop ("ENDONNOPICTURE"). Nothing is
// laid out after a failing command; what came before stays in the document.
std::optional<TemplateError> RunTemplate(PageDocument& document, const QStringList& lines,
                                         const ReportMeasurement& measurement,
                                         const ReportEnvironment& environment,
                                         const TemplateBlocks& blocks);

}  // namespace quarin::reports
