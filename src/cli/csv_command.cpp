/*
 * Moves customer data between the main database and files, in one of three actions named by the
 * first positional argument. Run checks the separator and the number of arguments, then hands over
 * to Export, Import or CloudExport. Each of these opens the database first and then builds a
 * ConsoleSession, which supplies the progress display and the translated titles. The exit code is
 * 2 for wrong usage, 1 for a failure and 0 for success.
 */
#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
#include "cli/instrument_write_support.h"
#include "db/db_error.h"
#include "exchange/customer_csv.h"
#include "shell/global_config.h"

namespace quarin::cli {
namespace {

// quarin-cli csv export|import|cloud-export: the dialog "Import Export Daten"
// and the customers window's cloud export without windows.
class CsvCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("csv"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_CSV"); }
    // The options are registered for all three actions together, but each action reads only its
    // own: --quotes counts for export, --empty-first for import, --header for both and --folder
    // for cloud-export. Elsewhere they have no effect.
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(texts.Get(u"@A_AKTION"), texts.Get(u"@A_CSVAKTION"));
        parser.addPositionalArgument(texts.Get(u"@A_ARGUMENTE"), texts.Get(u"@A_CSVARGUMENTE"),
                                     texts.Get(u"@W_DATEI") + QStringLiteral("|AID..."));
        parser.addOption(
            {QStringLiteral("separator"), texts.Get(u"@O_TRENNER"), texts.Get(u"@W_TRENNER")});
        parser.addOption({QStringLiteral("quotes"), texts.Get(u"@O_ANFUEHRUNG")});
        parser.addOption({QStringLiteral("header"), texts.Get(u"@O_KOPFZEILE")});
        parser.addOption({QStringLiteral("empty-first"), texts.Get(u"@O_ERSTLEEREN")});
        parser.addOption(
            {QStringLiteral("folder"), texts.Get(u"@O_CLOUDORDNER"), texts.Get(u"@W_ORDNER")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        QStringList args = parser.positionalArguments();
        // Taking the action off the front leaves only its operands in args: "cloud-export 12 15"
        // leaves 12 and 15. Without arguments the action is empty, matches no branch below and
        // ends at the usage text.
        const QString action = args.isEmpty() ? QString() : args.takeFirst();
        QChar separator = u';';
        // The separator is checked before the action is looked at, so a wrong value ends the run
        // with 2 even for cloud-export, which does not use it. Semicolon, comma and tab are
        // accepted, the last as a real tab character or as the word in upper or lower case.
        if (parser.isSet(QStringLiteral("separator"))) {
            const QString text = parser.value(QStringLiteral("separator"));
            if (text == u";" || text == u",") {
                separator = text.front();
            } else if (text.compare(QStringLiteral("tab"), Qt::CaseInsensitive) == 0 ||
                       text == u"\t") {
                separator = u'\t';
            } else {
                err << texts.Get(u"@TRENNERFALSCH") << Qt::endl;
                return 2;
            }
        }
        // Export and import take exactly one file, cloud-export one or more numbers; any other
        // count falls through to the usage text.
        if (action == u"export" && args.size() == 1)
            return Export(parser, texts, args[0], separator, out, err);
        if (action == u"import" && args.size() == 1)
            return Import(parser, args[0], separator, out, err);
        if (action == u"cloud-export" && !args.isEmpty())
            return CloudExport(parser, texts, args, out, err);
        err << UsageText(texts, u"@S_CSV") << Qt::endl;
        return 2;
    }

private:
    static int Export(const QCommandLineParser& parser, const ConsoleTexts& texts,
                      const QString& file, QChar separator, QTextStream& out, QTextStream& err) {
        // Without a connection the run ends with 1 and adds no message here.
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ConsoleSession session(out, err);
        try {
            // The braces pass separator, quotes and header in this order; the last two are both
            // flags, so swapping them would still compile. The export is collected in a writer and
            // does not get the file name, so a database error leaves the target file unwritten.
            exchange::CustomerExport exported = exchange::ExportCustomers(
                *database,
                {separator, parser.isSet(QStringLiteral("quotes")),
                 parser.isSet(QStringLiteral("header"))},
                session.GetServices().progress, session.Text(u"FormExtern", u"@DATENEXPORT"));
            if (!exported.writer.SaveFile(file)) {
                err << texts.Get(u"@SCHREIBFEHLER").arg(file) << Qt::endl;
                return 1;
            }
            // Chained arg calls fill the lowest remaining marker each time, so the order is
            // customers, lines, path. The path comes last because a "%1" inside it would otherwise
            // be filled by the next call.
            out << texts.Get(u"@CSVGESCHRIEBEN")
                       .arg(exported.customers)
                       .arg(exported.writer.Lines().size())
                       .arg(QFileInfo(file).absoluteFilePath())
                << Qt::endl;
            return 0;
        } catch (const db::DbError& error) {
            err << error.what() << Qt::endl;
            return 1;
        }
    }

    static int Import(const QCommandLineParser& parser, const QString& file, QChar separator,
                      QTextStream& out, QTextStream& err) {
        exchange::CsvReader reader(separator);
        // The file is read before the database is opened, so an unreadable file ends the run
        // without a connection. All the reader's messages are printed, one per line.
        if (!reader.LoadFile(file)) {
            err << reader.Messages().join(u'\n') << Qt::endl;
            return 1;
        }
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ConsoleSession session(out, err);
        // The two flags are header and empty-first, in this order. A failed import is reported
        // through result.ok and result.error.
        const exchange::CustomerImportResult result = exchange::ImportCustomers(
            *database, reader,
            {parser.isSet(QStringLiteral("header")), parser.isSet(QStringLiteral("empty-first"))},
            session.GetServices().progress, session.Text(u"FormExtern", u"@DATENIMPORT"));
        if (!result.ok) {
            err << result.error << Qt::endl;
            return 1;
        }
        for (const QString& line : exchange::ImportSummaryLines(session.GetServices(), result))
            out << line << '\n';
        out.flush();
        return 0;
    }

    static int CloudExport(const QCommandLineParser& parser, const ConsoleTexts& texts,
                           const QStringList& ids, QTextStream& out, QTextStream& err) {
        // The numbers are checked before the database is opened, and a bad one counts as wrong
        // usage, hence 2 and not 1.
        const std::optional<std::vector<std::int64_t>> aids = PositiveNumbers(ids, err);
        if (!aids)
            return 2;
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ConsoleSession session(out, err);
        // A given --folder wins over the configured folder even if its value is empty; there is no
        // fallback to the setting then, and the check below ends the run.
        const QString folder = parser.isSet(QStringLiteral("folder"))
                                   ? parser.value(QStringLiteral("folder"))
                                   : Config().CloudExportFolder;
        // isDir is false for a missing path as well as for a plain file, so the folder must
        // already exist; it is not created here.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            err << session.Text(u"formMdat", u"@KeineCloudConfig") << Qt::endl;
            return 1;
        }
        try {
            const exchange::CloudExportResult result =
                exchange::ExportToCloud(*database, *aids, folder, session.GetServices().progress,
                                        session.Text(u"FormExtern", u"@DATENEXPORT"));
            if (!result.ok) {
                err << texts.Get(u"@SCHREIBFEHLER").arg(result.path) << Qt::endl;
                return 1;
            }
            out << result.installations << ' ' << session.Text(u"formMdat", u"@KundendatenIn")
                << '\n'
                << result.path << '\n'
                << session.Text(u"formMdat", u"@exportiert") << Qt::endl;
            // A partial export still prints its result but returns 1, so a script notices: with
            // three numbers in aids and two installations exported, 2 is not 3.
            return result.installations == static_cast<int>(aids->size()) ? 0 : 1;
        } catch (const db::DbError& error) {
            err << error.what() << Qt::endl;
            return 1;
        }
    }
};

}  // namespace

std::unique_ptr<Command> MakeCsvCommand() {
    return std::make_unique<CsvCommand>();
}

}  // namespace quarin::cli
