/*
 * Sets the instrument's clock and prints the clock the link then shows. The time is settled and
 * checked completely before the port finder and the link are created, so a bad time exits with 2
 * without involving the instrument. Once the link exists, the exit code tells only whether setting
 * the clock succeeded.
 */
#include <QDateTime>

#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/instrument_write_support.h"
#include "cli/link_options.h"
#include "link/instrument_writes.h"

namespace quarin::cli {
namespace {

// quarin-cli set-clock ["DD.MM.YYYY HH:MM:SS"]: the instrument dialog's
// "Uhr stellen", to the time given or to now.
class SetClockCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("set-clock"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_UHR"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        parser.addPositionalArgument(
            texts.Get(u"@A_ZEIT"), texts.Get(u"@A_UHRZEIT"),
            QStringLiteral("[\"") + texts.Get(u"@W_ZEITPUNKT") + QStringLiteral("\"]"));
    }

    // --db is accepted as by every instrument command; nothing is stored.
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        // Holds the current local time unless an argument replaces it below.
        QDateTime when = QDateTime::currentDateTime();
        if (args.size() > 1) {
            err << UsageText(texts, u"@S_UHR") << Qt::endl;
            return 2;
        }
        if (args.size() == 1) {
            // The whole pattern must match: a time without seconds or a 31st of February gives an
            // invalid QDateTime. Spaces around the argument are trimmed, but the message quotes it
            // as typed.
            when = QDateTime::fromString(args[0].trimmed(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            if (!when.isValid()) {
                err << texts.Get(u"@ZEITFALSCH").arg(args[0]) << Qt::endl;
                return 2;
            }
        }
        // The command text is built here only to see whether it can be: an empty one means that
        // this time cannot be sent. The test covers the current time as well as a typed one.
        if (ClockCommand(when).isEmpty()) {
            err << texts.Get(u"@JAHRFALSCH") << Qt::endl;
            return 2;
        }
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        ConsoleLink console(out, err, std::move(finder));
        const bool set = SetInstrumentClock(console.Link(), when);
        // Printed before the result is looked at, so the clock appears even when setting it
        // failed.
        out << texts.Get(u"@GERAETEUHR").arg(console.Link().Display().Clock) << '\n';
        PrintInstrumentResult(console.Link(), out);
        return set ? 0 : 1;
    }
};

}  // namespace

std::unique_ptr<Command> MakeSetClockCommand() {
    return std::make_unique<SetClockCommand>();
}

}  // namespace quarin::cli
