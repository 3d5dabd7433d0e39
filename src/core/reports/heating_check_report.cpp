/*
 * Picks the inspection form by measurement kind, has its script built as a list of lines and runs
 * them in order on the page document. Margin lines are taken out on the way, and the rest goes to
 * the interpreter.
 */
#include "reports/heating_check_report.h"

#include "base/text_helpers.h"
#include "reports/page_document.h"

namespace quarin::reports {

void RunHeatingCheckScript(PageDocument& document, const QStringList& lines) {
    for (const QString& line : lines) {
        // The form's margins: the script language has no command for them.
        if (line.startsWith(u"ML") || line.startsWith(u"MT")) {
            // The second letter picks the side and the digits after it are millimetres: "ML005"
            // sets the left margin to 5. The line must not reach the interpreter as well, which
            // has no such command.
            document.SetMargin(line.at(1) == u'L' ? u'L' : u'T',
                               static_cast<double>(ParseIntLenient(QStringView(line).mid(2))));
            continue;
        }
        document.RunScriptLine(line);
    }
}

bool IsHeatingCheckKind(int messart) {
    return messart == 15 || messart == 415;
}

bool HeatingCheckReport(PageDocument& document, const records::StoredMeasurement& measurement,
                        const std::optional<HeatingCheckParties>& parties) {
    switch (measurement.row.Messart) {
        case 15:
            RunHeatingCheckScript(
                document, HeatingCheckScript15(
                              measurement.hcheck.value_or(records::HeatingCheckRow{}), parties));
            return true;
        case 415:
            RunHeatingCheckScript(document,
                                  HeatingCheckScript415(measurement.row.Zeit, measurement.values));
            return true;
        default:
            return false;
    }
}

}  // namespace quarin::reports
