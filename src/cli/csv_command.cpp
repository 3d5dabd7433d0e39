#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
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
    QString Summary() const override {
        return QStringLiteral(
            "Exchange customers and installations as CSV: csv export FILE, csv import FILE, "
            "csv cloud-export AID...");
    }
    void Configure(QCommandLineParser& parser) const override {
        parser.addPositionalArgument(QStringLiteral("action"),
                                     QStringLiteral("export, import or cloud-export."));
        parser.addPositionalArgument(
            QStringLiteral("arguments"),
            QStringLiteral("The CSV file (export, import) or the installations' AIDs in order "
                           "(cloud-export)."),
            QStringLiteral("FILE|AID..."));
        parser.addOption({QStringLiteral("separator"),
                          QStringLiteral("Field separator: ';' (default), ',' or tab."),
                          QStringLiteral("SEP")});
        parser.addOption(
            {QStringLiteral("quotes"), QStringLiteral("export: put every text in double quotes.")});
        parser.addOption({QStringLiteral("header"),
                          QStringLiteral("export: write a header line; import: line 1 names "
                                         "the columns.")});
        parser.addOption({QStringLiteral("empty-first"),
                          QStringLiteral("import: delete all customers and installations "
                                         "first.")});
        parser.addOption({QStringLiteral("folder"),
                          QStringLiteral("cloud-export: the folder for Kunden.csv (default: "
                                         "the cloud export folder setting)."),
                          QStringLiteral("DIR")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        QStringList args = parser.positionalArguments();
        const QString action = args.isEmpty() ? QString() : args.takeFirst();
        QChar separator = u';';
        if (parser.isSet(QStringLiteral("separator"))) {
            const QString text = parser.value(QStringLiteral("separator"));
            if (text == u";" || text == u",") {
                separator = text.front();
            } else if (text.compare(QStringLiteral("tab"), Qt::CaseInsensitive) == 0 ||
                       text == u"\t") {
                separator = u'\t';
            } else {
                err << "--separator must be ';', ',' or tab." << Qt::endl;
                return 2;
            }
        }
        if (action == u"export" && args.size() == 1)
            return Export(parser, args[0], separator, out, err);
        if (action == u"import" && args.size() == 1)
            return Import(parser, args[0], separator, out, err);
        if (action == u"cloud-export" && !args.isEmpty())
            return CloudExport(parser, args, out, err);
        err << "Usage: quarin-cli csv export FILE | csv import FILE | csv cloud-export AID..."
            << Qt::endl;
        return 2;
    }

private:
    static int Export(const QCommandLineParser& parser, const QString& file, QChar separator,
                      QTextStream& out, QTextStream& err) {
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ConsoleSession session(out, err);
        try {
            exchange::CustomerExport exported = exchange::ExportCustomers(
                *database,
                {separator, parser.isSet(QStringLiteral("quotes")),
                 parser.isSet(QStringLiteral("header"))},
                session.GetServices().progress, session.Text(u"FormExtern", u"@DATENEXPORT"));
            if (!exported.writer.SaveFile(file)) {
                err << "Schreibfehler " << file << " !" << Qt::endl;
                return 1;
            }
            out << exported.customers << " customers, " << exported.writer.Lines().size()
                << " lines written to " << QFileInfo(file).absoluteFilePath() << Qt::endl;
            return 0;
        } catch (const db::DbError& error) {
            err << error.what() << Qt::endl;
            return 1;
        }
    }

    static int Import(const QCommandLineParser& parser, const QString& file, QChar separator,
                      QTextStream& out, QTextStream& err) {
        exchange::CsvReader reader(separator);
        if (!reader.LoadFile(file)) {
            err << reader.Messages().join(u'\n') << Qt::endl;
            return 1;
        }
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ConsoleSession session(out, err);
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

    static int CloudExport(const QCommandLineParser& parser, const QStringList& ids,
                           QTextStream& out, QTextStream& err) {
        const std::optional<std::vector<std::int64_t>> aids = PositiveNumbers(ids, err);
        if (!aids)
            return 2;
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        ConsoleSession session(out, err);
        const QString folder = parser.isSet(QStringLiteral("folder"))
                                   ? parser.value(QStringLiteral("folder"))
                                   : Config().CloudExportFolder;
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            err << session.Text(u"formMdat", u"@KeineCloudConfig") << Qt::endl;
            return 1;
        }
        try {
            const exchange::CloudExportResult result =
                exchange::ExportToCloud(*database, *aids, folder, session.GetServices().progress,
                                        session.Text(u"FormExtern", u"@DATENEXPORT"));
            if (!result.ok) {
                err << "Schreibfehler " << result.path << " !" << Qt::endl;
                return 1;
            }
            out << result.installations << ' ' << session.Text(u"formMdat", u"@KundendatenIn")
                << '\n'
                << result.path << '\n'
                << session.Text(u"formMdat", u"@exportiert") << Qt::endl;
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
