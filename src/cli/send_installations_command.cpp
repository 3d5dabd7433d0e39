#include "cli/command.h"
#include "cli/instrument_write_support.h"
#include "cli/link_options.h"
#include "db/db_error.h"
#include "link/instrument_writes.h"

namespace quarin::cli {
namespace {

// quarin-cli send-installations AID...: the instrument dialog's "Kunden zum
// Gerät senden" for the installations given, in the order given.
class SendInstallationsCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("send-installations"); }
    QString Summary() const override {
        return QStringLiteral(
            "Send installations (by AID, in that order) with their customers "
            "to the instrument.");
    }
    void Configure(QCommandLineParser& parser) const override {
        AddLinkOptions(parser, QStringLiteral("told by the instrument's reply"));
        parser.addOption({QStringLiteral("clear-first"),
                          QStringLiteral("Delete the customers in the instrument before sending "
                                         "(default: add to them).")});
        parser.addPositionalArgument(QStringLiteral("AID"),
                                     QStringLiteral("Installations to send, in order."),
                                     QStringLiteral("AID..."));
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        if (parser.positionalArguments().isEmpty()) {
            err << "Usage: quarin-cli send-installations AID..." << Qt::endl;
            return 2;
        }
        const std::optional<std::vector<std::int64_t>> ids =
            PositiveNumbers(parser.positionalArguments(), err);
        if (!ids)
            return 2;
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;

        ConsoleLink console(out, err, std::move(finder));
        console.AnswerQuestions(parser.isSet(QStringLiteral("clear-first")));
        try {
            const WriteResult result = SendInstallations(console.Link(), *database, *ids);
            PrintInstrumentResult(console.Link(), out);
            if (result.sent < static_cast<int>(ids->size()))
                err << result.sent << " of " << ids->size() << " installations sent" << Qt::endl;
            return result.complete ? 0 : 1;
        } catch (const db::DbError& error) {
            err << error.what() << Qt::endl;
            return 1;
        }
    }
};

}  // namespace

std::unique_ptr<Command> MakeSendInstallationsCommand() {
    return std::make_unique<SendInstallationsCommand>();
}

}  // namespace quarin::cli
