/*
 * Empties the instrument's measurement memory from the command line, provided --yes is given. Run
 * refuses stray arguments or a missing --yes before it looks at the link options, so nothing
 * reaches the instrument until both checks pass. The database is never opened here.
 */
#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/instrument_write_support.h"
#include "cli/link_options.h"
#include "link/instrument_writes.h"

namespace quarin::cli {
namespace {

// quarin-cli clear-memory --yes: the instrument dialog's "Messdatenspeicher
// leeren". Nothing is deleted without --yes.
class ClearMemoryCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("clear-memory"); }
    QString Summary(const ConsoleTexts& texts) const override {
        return texts.Get(u"@K_SPEICHERLEEREN");
    }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        parser.addOption({QStringLiteral("yes"), texts.Get(u"@O_SPEICHERLEERENJA")});
    }

    // --db is accepted as by every instrument command; nothing is stored.
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        // Either condition alone is enough to stop: "clear-memory --yes x" is refused just like
        // "clear-memory" without the option.
        if (!parser.positionalArguments().isEmpty() || !parser.isSet(QStringLiteral("yes"))) {
            err << UsageText(texts, u"@S_SPEICHERLEEREN") << Qt::endl;
            return 2;
        }
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        ConsoleLink console(out, err, std::move(finder));
        // Has to come before the clearing call, which may ask through the link; --yes has already
        // given the consent.
        console.AnswerQuestions(true);
        const bool cleared = ClearMeasurementMemory(console.Link());
        // Printed for success and failure alike; only the exit code depends on cleared.
        PrintInstrumentResult(console.Link(), out);
        return cleared ? 0 : 1;
    }
};

}  // namespace

std::unique_ptr<Command> MakeClearMemoryCommand() {
    return std::make_unique<ClearMemoryCommand>();
}

}  // namespace quarin::cli
