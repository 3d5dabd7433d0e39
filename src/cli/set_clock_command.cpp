#include <QDateTime>

#include "cli/command.h"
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
    QString Summary() const override {
        return QStringLiteral("Set the instrument's clock to now, or to \"DD.MM.YYYY HH:MM:SS\".");
    }
    void Configure(QCommandLineParser& parser) const override {
        AddLinkOptions(parser, QStringLiteral("told by the instrument's reply"));
        parser.addPositionalArgument(
            QStringLiteral("time"),
            QStringLiteral("Date and time as one word, e.g. \"09.03.2026 08:05:03\" (default: "
                           "now)."),
            QStringLiteral("[\"DD.MM.YYYY HH:MM:SS\"]"));
    }

    // --db is accepted as by every instrument command; nothing is stored.
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        QDateTime when = QDateTime::currentDateTime();
        if (args.size() > 1) {
            err << "Usage: quarin-cli set-clock [\"DD.MM.YYYY HH:MM:SS\"]" << Qt::endl;
            return 2;
        }
        if (args.size() == 1) {
            when = QDateTime::fromString(args[0].trimmed(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            if (!when.isValid()) {
                err << "Not a date and time as DD.MM.YYYY HH:MM:SS: " << args[0] << Qt::endl;
                return 2;
            }
        }
        if (ClockCommand(when).isEmpty()) {
            err << "The instrument keeps years 2000 to 2099 only." << Qt::endl;
            return 2;
        }
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        ConsoleLink console(out, err, std::move(finder));
        const bool set = SetInstrumentClock(console.Link(), when);
        out << console.Texts().Get(u"@GERAETEUHR").arg(console.Link().Display().Clock) << '\n';
        PrintInstrumentResult(console.Link(), out);
        return set ? 0 : 1;
    }
};

}  // namespace

std::unique_ptr<Command> MakeSetClockCommand() {
    return std::make_unique<SetClockCommand>();
}

}  // namespace quarin::cli
