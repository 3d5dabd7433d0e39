#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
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
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_IMPORT"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(texts.Get(u"@A_DATEI"), texts.Get(u"@A_MESSDATEIEN"),
                                     texts.Get(u"@W_DATEI") + QStringLiteral("..."));
        AddDuplicateAnswerOptions(parser, texts);
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList files = parser.positionalArguments();
        const DuplicateAnswer answer = DuplicateAnswerOf(parser, err);
        if (files.isEmpty() || !answer.usable) {
            err << UsageText(texts, u"@S_IMPORT") << Qt::endl;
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
            err << texts.Get(u"@IMPORTIERE").arg(file) << Qt::endl;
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
                    err << texts.Get(u"@PROBLEME").arg(file).arg(report.errors) << Qt::endl;
                }
            } catch (const db::DbError& error) {
                ++failedFiles;
                err << file << ": " << error.what() << Qt::endl;
            }
        }
        out << texts.Get(u"@IMPORTIERT")
                   .arg(stored)
                   .arg(files.size() - failedFiles)
                   .arg(files.size())
            << '\n';
        out.flush();
        return failedFiles > 0 ? 1 : 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeImportCommand() {
    return std::make_unique<ImportCommand>();
}

}  // namespace quarin::cli
