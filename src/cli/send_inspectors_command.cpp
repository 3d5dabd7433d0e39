/*
 * Looks up inspectors by number in the main database and sends their rows to the instrument. All
 * numbers are turned into row ids before the console link is created, so an unknown number ends
 * the command before anything is sent. The link takes over the port finder made from the options
 * and is then used both for sending and for printing the instrument's result.
 */
#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/instrument_write_support.h"
#include "cli/link_options.h"
#include "db/db_error.h"
#include "db/table.h"
#include "link/instrument_writes.h"

namespace quarin::cli {
namespace {

// quarin-cli send-inspectors NR...: the inspectors with those numbers
// replace the instrument's, in the order given. Replacing is what the command
// asks for, so the instrument's "delete the inspectors?" is answered Yes.
class SendInspectorsCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("send-inspectors"); }
    QString Summary(const ConsoleTexts& texts) const override {
        return texts.Get(u"@K_PRUEFERSENDEN");
    }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        parser.addPositionalArgument(QStringLiteral("NR"), texts.Get(u"@A_PRUEFERNR"),
                                     QStringLiteral("NR..."));
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList numbers = parser.positionalArguments();
        if (numbers.isEmpty()) {
            err << UsageText(texts, u"@S_PRUEFERSENDEN") << Qt::endl;
            return 2;
        }
        // Bad link options count as a usage error and exit with 2, before the database is opened.
        std::unique_ptr<PortFinder> finder = PortFinderFromOptions(parser, err);
        if (!finder)
            return 2;
        // Besides opening the file, this applies the settings stored in the database to the global
        // configuration.
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        try {
            db::Table pruefer(*database, u"Pruefer");
            std::vector<std::int64_t> rows;
            // The number goes to the index lookup as typed and is not tested for digits here. One
            // that is not found stops the whole command: since sending replaces the instrument's
            // list, a shortened one would lose an inspector unnoticed.
            for (const QString& nr : numbers) {
                const std::optional<db::Record> row =
                    pruefer.Find(pruefer.ByIndex(u"Nr"), {db::Value(nr)});
                if (!row) {
                    err << texts.Get(u"@KEINPRUEFER").arg(nr) << Qt::endl;
                    return 1;
                }
                // Order and repeats are kept, so "3 1 3" gives three row ids with the first and
                // last equal.
                rows.push_back(row->RowId());
            }
            ConsoleLink console(out, err, std::move(finder));
            // Must be set before SendInspectors, because the question comes up while it runs.
            console.AnswerQuestions(true);
            const WriteResult result = SendInspectors(console.Link(), *database, rows);
            // Printed for an incomplete transfer too; only the exit code tells the two apart.
            PrintInstrumentResult(console.Link(), out);
            return result.complete ? 0 : 1;
        } catch (const db::DbError& error) {
            err << error.what() << Qt::endl;
            return 1;
        }
    }
};

}  // namespace

std::unique_ptr<Command> MakeSendInspectorsCommand() {
    return std::make_unique<SendInspectorsCommand>();
}

}  // namespace quarin::cli
