/*
 * Sends or fetches checklists over the instrument link, or saves them to and loads them from a
 * file, with the main database as the local side in each case. Run checks the arguments first,
 * then the link options for a transfer, then opens the database, and only after that does any
 * work. Exit code 2 means unusable arguments or link options, 1 a failure while working, 0
 * success. A successful action ends by listing the checklists as the database now holds them.
 */
#include <QDateTime>
#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
#include "cli/instrument_write_support.h"
#include "cli/link_options.h"
#include "db/db_error.h"
#include "devcfg/checklist_file.h"
#include "devcfg/checklist_store.h"
#include "devcfg/checklist_transfer.h"

namespace quarin::cli {
namespace {

// quarin-cli checklists send|fetch|load-file FILE|save-file FILE: the
// checklist window's transfers and files without the window.
class ChecklistsCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("checklists"); }
    QString Summary(const ConsoleTexts& texts) const override {
        return texts.Get(u"@K_CHECKLISTEN");
    }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        AddLinkOptions(parser, texts, texts.Get(u"@FAM_ANTWORT"));
        parser.addPositionalArgument(texts.Get(u"@A_AKTION"), texts.Get(u"@A_CHECKAKTION"));
        parser.addPositionalArgument(texts.Get(u"@A_DATEI"), texts.Get(u"@A_CHECKDATEI"),
                                     u'[' + texts.Get(u"@W_DATEI") + u']');
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        const QString action = args.isEmpty() ? QString() : args.front();
        // The argument count is part of the check: "send" alone passes, but "send x" has two
        // arguments and ends in the usage text. It also guarantees that args[1] exists in both
        // file branches below.
        const bool transfer = (action == u"send" || action == u"fetch") && args.size() == 1;
        const bool file = (action == u"load-file" || action == u"save-file") && args.size() == 2;
        if (!transfer && !file) {
            err << UsageText(texts, u"@S_CHECKLISTEN") << Qt::endl;
            return 2;
        }
        // Stays null for the file actions, which return before the link is built and so need no
        // port options.
        std::unique_ptr<PortFinder> finder;
        if (transfer) {
            finder = PortFinderFromOptions(parser, err);
            if (!finder)
                return 2;
        }
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        try {
            if (action == u"save-file") {
                if (!devcfg::SaveChecklistFile(args[1], devcfg::LoadChecklists(*database),
                                               QDateTime::currentDateTime())) {
                    err << texts.Get(u"@SCHREIBFEHLER").arg(args[1]) << Qt::endl;
                    return 1;
                }
                PrintChecklists(*database, texts, out);
                return 0;
            }
            if (action == u"load-file") {
                // The file is read before the database is touched, so a file that is not found
                // leaves the stored lists as they were.
                const devcfg::ChecklistFile loaded = devcfg::LoadChecklistFile(args[1]);
                if (!loaded.found) {
                    err << texts.Get(u"@DATEIFEHLT").arg(args[1]) << Qt::endl;
                    return 1;
                }
                devcfg::ReplaceChecklists(*database, loaded.lists);
                // Truncation is only a warning: the lists that were loaded are already stored, and
                // the command still returns 0.
                if (loaded.truncated) {
                    ConsoleSession session(out, err);
                    err << session.Text(u"Formchecklisten", u"@MAX4LISTENMOEGLICH") << Qt::endl;
                }
                PrintChecklists(*database, texts, out);
                return 0;
            }
            // Only send and fetch get this far, so finder is set here; the console takes it over.
            ConsoleLink console(out, err, std::move(finder));
            const devcfg::ChecklistTransfer done =
                action == u"send" ? devcfg::SendChecklists(console.Link(), *database)
                                  : devcfg::FetchChecklists(console.Link(), *database);
            // The exchanged lines are printed even when the transfer failed, so the output shows
            // how far it got; the list summary follows only on success.
            for (const QString& line : done.exchanged)
                out << line << '\n';
            if (done.done)
                PrintChecklists(*database, texts, out);
            out.flush();
            return done.done ? 0 : 1;
        } catch (const db::DbError& error) {
            err << error.what() << Qt::endl;
            return 1;
        }
    }

private:
    // Reads the lists back from the database instead of printing what was loaded or fetched, so
    // the output shows what was really stored.
    static void PrintChecklists(db::Connection& database, const ConsoleTexts& texts,
                                QTextStream& out) {
        const std::vector<devcfg::ChecklistEntry> lists = devcfg::LoadChecklists(database);
        for (const devcfg::ChecklistEntry& list : lists) {
            out << list.sortnr << '\t' << list.title << '\t'
                << texts.Get(u"@PUNKTE").arg(list.items.size()) << '\n';
        }
        out << texts.Get(u"@CHECKLISTENZAHL").arg(lists.size()) << Qt::endl;
    }
};

}  // namespace

std::unique_ptr<Command> MakeChecklistsCommand() {
    return std::make_unique<ChecklistsCommand>();
}

}  // namespace quarin::cli
