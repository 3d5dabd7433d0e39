/*
 * Turns command line arguments into numbers and prints the instrument's result lines. Both
 * functions build their own ConsoleTexts, as their callers pass none.
 */
#include "cli/instrument_write_support.h"

#include "cli/command.h"
#include "cli/console_texts.h"

namespace quarin::cli {

// Stops at the first bad argument: "0", "-3" and "12x" are all refused. No arguments at all give
// an empty vector, not nullopt.
std::optional<std::vector<std::int64_t>> PositiveNumbers(const QStringList& arguments,
                                                         QTextStream& err) {
    std::vector<std::int64_t> numbers;
    for (const QString& argument : arguments) {
        bool ok = false;
        const std::int64_t n = argument.toLongLong(&ok);
        if (!ok || n <= 0) {
            err << ConsoleTexts().Get(u"@KEINEZAHL").arg(argument) << Qt::endl;
            return std::nullopt;
        }
        numbers.push_back(n);
    }
    return numbers;
}

void PrintInstrumentResult(const InstrumentLink& link, QTextStream& out) {
    const InstrumentDisplay& d = link.Display();
    for (const QString& line : d.Info) {
        // Empty info lines are dropped, so they leave no gaps in the output.
        if (!line.isEmpty())
            out << line << '\n';
    }
    out << ConsoleTexts().Get(u"@SPEICHERSTAND").arg(d.Measurements, d.Customers, d.Inspectors)
        << '\n';
    out.flush();
}

}  // namespace quarin::cli
