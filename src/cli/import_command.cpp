#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/duplicate_options.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "exchange/measurement_file_import.h"
#include "shell/global_config.h"

namespace quarin::cli {
namespace {

// quarin-cli import FILE... [--yes|--no]: the instrument dialog's file
// imports without the dialog, each file by its extension. One line per
// measurement stored, then a summary.
class ImportCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("import"); }
    QString Summary() const override {
        return QStringLiteral("Import measurement files (.xmlfg) into the main database.");
    }
    void Configure(QCommandLineParser& parser) const override {
        parser.addPositionalArgument(QStringLiteral("file"),
                                     QStringLiteral("The measurement files."),
                                     QStringLiteral("FILE..."));
        AddDuplicateAnswerOptions(parser);
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const QStringList files = parser.positionalArguments();
        const DuplicateAnswer answer = DuplicateAnswerOf(parser, err);
        if (files.isEmpty() || !answer.usable) {
            err << "Usage: quarin-cli import FILE... [--yes|--no]" << Qt::endl;
            return 2;
        }
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        const ConsoleSession session(out, err);
        records::DuplicateGate gate;
        gate.Preset(answer.reimport.value_or(false));
        exchange::FileImportOptions options;
        options.takeCustomerAddress = Config().TakeCustomerAddress;
        int stored = 0;
        int failedFiles = 0;
        for (const QString& file : files) {
            err << "Importing " << file << Qt::endl;
            session.GetServices().log.ClearLog();
            try {
                const exchange::FileImportReport report = exchange::ImportMeasurementFile(
                    file, *database, session.GetServices(), gate, options);
                for (const records::SinkOutcome& outcome : report.stored) {
                    if (!outcome.committed)
                        continue;
                    out << "MID " << outcome.mid << '\t' << outcome.messnr << '\n';
                    ++stored;
                }
                out.flush();
                if (report.Failed()) {
                    ++failedFiles;
                    // The transfer log the dialog would show, beside the progress.
                    for (const QString& line : session.GetServices().log.Lines())
                        err << line << '\n';
                    err << file << ": " << report.errors << " problems" << Qt::endl;
                }
            } catch (const db::DbError& error) {
                ++failedFiles;
                err << file << ": " << error.what() << Qt::endl;
            }
        }
        out << stored << " measurements stored from " << files.size() - failedFiles << " of "
            << files.size() << " files" << '\n';
        out.flush();
        return failedFiles > 0 ? 1 : 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeImportCommand() {
    return std::make_unique<ImportCommand>();
}

}  // namespace quarin::cli
