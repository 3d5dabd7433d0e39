/*
 * Sends the installations with the given ids from the main database to the instrument and reports
 * how many went over. Ids, link options and database are checked in that order, each ending the
 * command on failure, and only then is the console link created. The link must have its answer set
 * before sending starts, and it supplies the instrument's result afterwards.
 */
#include "cli/command.h"
#include "cli/console_texts.h"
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
    QString Summary(const ConsoleTexts& texts) const override {
        return texts.Get(u"@K_ANLAGENSENDEN");
    }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        parser.addOption({QStringLiteral("clear-first"), texts.Get(u"@O_ERSTLOESCHEN")});
        parser.addPositionalArgument(QStringLiteral("AID"), texts.Get(u"@A_ANLAGEN"),
                                     QStringLiteral("AID..."));
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        if (parser.positionalArguments().isEmpty()) {
            err << UsageText(texts, u"@S_ANLAGENSENDEN") << Qt::endl;
            return 2;
        }
        // Checks the form of the ids only; whether such installations exist is not asked in this
        // method. A missing value, as opposed to an empty list, marks bad input and exits with 2.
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
        // Without --clear-first the instrument's question is answered No, the cautious choice, so
        // clearing has to be asked for explicitly.
        console.AnswerQuestions(parser.isSet(QStringLiteral("clear-first")));
        try {
            const WriteResult result = SendInstallations(console.Link(), *database, *ids);
            PrintInstrumentResult(console.Link(), out);
            // With five ids and three sent, the message gets 3 and 5. The exit code does not
            // depend on this count but on result.complete. The cast avoids comparing a signed with
            // an unsigned number.
            if (result.sent < static_cast<int>(ids->size()))
                err << texts.Get(u"@ANLAGENGESENDET").arg(result.sent).arg(ids->size()) << Qt::endl;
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
