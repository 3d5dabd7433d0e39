/*
 * Imports the given files into the main database and reports each committed measurement. Run cuts
 * the argument list into batches, gives each batch to the XML or the cloud importer, and adds the
 * outcome to two running totals, measurements stored and files failed. One DuplicateGate, preset
 * from the command line, and one set of services serve all batches. A batch that fails doesn't
 * keep the next one from running, but a single failed file makes the exit code 1.
 */
#include <QFileInfo>
#include <algorithm>

#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
#include "cli/duplicate_options.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "exchange/mbin_import.h"
#include "exchange/measurement_file_import.h"
#include "shell/global_config.h"

namespace quarin::cli {
namespace {

// quarin-cli import FILE... [--yes|--no]: the instrument dialog's file
// imports without the dialog, each file by its extension (".xmlfg" an
// analyser's file, ".mbin" one cloud measurement, any other a cloud
// container). One line per measurement stored, then a summary.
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
        // Missing files and an unusable duplicate answer end the same way, with the usage text and
        // 2, before the database is opened.
        if (files.isEmpty() || !answer.usable) {
            err << UsageText(texts, u"@S_IMPORT") << Qt::endl;
            return 2;
        }
        const std::unique_ptr<db::Connection> database = OpenWritableMainDatabase(parser, err);
        if (!database)
            return 1;
        const ConsoleSession session(out, err);
        records::DuplicateGate gate;
        // Without an answer on the command line the gate is preset to false, the same as declining
        // the reimport.
        gate.Preset(answer.reimport.value_or(false));
        exchange::FileImportOptions options;
        options.takeCustomerAddress = Config().TakeCustomerAddress;
        options.picturesFolder = Config().PicturesFolder;
        options.importBackupFolder = Config().ImportBackupFolder;
        int stored = 0;
        int failedFiles = 0;
        const Services& services = session.GetServices();
        // Analyser files one by one; consecutive cloud files together, as the
        // dialog's multiple choice imports them: a file that cannot be read
        // stops that run, and the files after it stay where they are.
        for (qsizetype i = 0; i < files.size();) {
            QStringList batch{files[i]};
            const bool cloud =
                exchange::MeasurementFileKindOf(files[i]) != exchange::MeasurementFileKind::Xml;
            // The ++i in the start clause runs for an XML file too. It steps past the file already
            // in the batch; without it an XML file would be imported again and again.
            for (++i;
                 cloud && i < files.size() &&
                 exchange::MeasurementFileKindOf(files[i]) != exchange::MeasurementFileKind::Xml;
                 ++i)
                batch << files[i];
            for (const QString& file : batch)
                err << texts.Get(u"@IMPORTIERE").arg(file) << Qt::endl;
            const QString names = batch.join(QStringLiteral(", "));
            // Emptied for each batch, so that the lines printed after a failure belong to this
            // batch and not to an earlier one.
            services.log.ClearLog();
            try {
                const exchange::FileImportReport report =
                    cloud ? exchange::ImportMBinFiles(batch, *database, services, gate, options)
                          : exchange::ImportXmlFile(batch[0], *database, services, gate, options);
                for (const records::SinkOutcome& outcome : report.stored) {
                    // Outcomes that weren't committed get no MID line and don't count as stored.
                    if (!outcome.committed)
                        continue;
                    out << "MID " << outcome.mid << '\t' << outcome.messnr << '\n';
                    ++stored;
                }
                out.flush();
                // The cloud importer reports how many files it got through, so the rest of the
                // batch counts as failed: 3 files with 1 imported gives 2. An XML batch is always
                // one file, hence 0 or 1.
                const int failedHere = cloud ? static_cast<int>(batch.size()) - report.filesImported
                                             : (report.Failed() ? 1 : 0);
                if (report.Failed() || failedHere > 0) {
                    // At least one, because a cloud report can say it failed although every file
                    // of the batch was counted as imported.
                    failedFiles += std::max(failedHere, 1);
                    // The transfer log the dialog would show, beside the progress.
                    for (const QString& line : services.log.Lines())
                        err << line << '\n';
                    err << texts.Get(u"@PROBLEME").arg(names).arg(report.errors) << Qt::endl;
                }
            } catch (const db::DbError& error) {
                // The exception leaves no report to count from, so the whole batch is taken as
                // failed and the loop goes on with the next.
                failedFiles += static_cast<int>(batch.size());
                err << names << ": " << error.what() << Qt::endl;
            }
        }
        // Measurements stored, then files that went through, then files given. With 5 files of
        // which 2 failed, the last two numbers are 3 and 5.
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
