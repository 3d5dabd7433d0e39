/*
 * Generates the report of one stored measurement and writes it as PDF, page file or both. The
 * measurement and the company data come from the main database, and the template store is given
 * the system database as well. The document is filled inside the try block and written after it,
 * when both connections are already closed. Each failure on the way there returns early, so the
 * outputs are attempted only for a report that was generated without an error.
 */
#include <QFileInfo>

#include "base/clock.h"
#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/document_outputs.h"
#include "cli/link_options.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"
#include "reports/output_options.h"
#include "reports/page_document.h"
#include "reports/report_generation.h"
#include "reports/template_store.h"
#include "shell/company_print.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin::cli {
namespace {

// The per-user system database (development mode changes the templates
// there), else the one the program folder ships.
QString SystemDatabaseFile() {
    // An empty path or a folder fails the isFile test as well and leads to the shipped file, whose
    // path is returned without a further check. ProgramFolder must end in a separator, because the
    // relative path is simply appended; ApplyFolderOptions sees to that for --program-dir.
    QString path = Config().SystemDatabasePath;
    if (!QFileInfo(path).isFile())
        path = Config().ProgramFolder + QStringLiteral("sys/Quarin_sys_18.abs");
    return path;
}

// quarin-cli report MID [--pdf OUT] [--pb2 OUT]: the report of a stored
// measurement, made from its template as the measurement view shows it.
class ReportCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("report"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_REPORT"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(QStringLiteral("mid"), texts.Get(u"@A_MID"));
        parser.addOption(
            {QStringLiteral("pdf"), texts.Get(u"@O_BERICHTPDF"), texts.Get(u"@W_AUSGABE")});
        parser.addOption(
            {QStringLiteral("pb2"), texts.Get(u"@O_BERICHTPB2"), texts.Get(u"@W_AUSGABE")});
        parser.addOption(
            {QStringLiteral("system-db"), texts.Get(u"@O_SYSTEMDB"), texts.Get(u"@W_DATEI")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        bool ok = false;
        // With no argument or several, ok stays false, so the test below covers a wrong count as
        // well as text such as "12a".
        const std::int64_t mid = args.size() == 1 ? args[0].toLongLong(&ok) : 0;
        const QString pdf = parser.value(QStringLiteral("pdf"));
        const QString pb2 = parser.value(QStringLiteral("pb2"));
        if (!ok || mid <= 0 || (pdf.isEmpty() && pb2.isEmpty())) {
            err << UsageText(texts, u"@S_REPORT") << Qt::endl;
            return 2;
        }
        const QString mainPath = MainDatabaseOption(parser);
        // A given --system-db replaces the search in SystemDatabaseFile altogether, so there is no
        // fallback to the shipped file in that case.
        const QString systemPath = parser.isSet(QStringLiteral("system-db"))
                                       ? parser.value(QStringLiteral("system-db"))
                                       : SystemDatabaseFile();
        if (!QFileInfo(mainPath).isFile()) {
            err << texts.Get(u"@DBFEHLT").arg(mainPath) << Qt::endl;
            return 1;
        }
        // Declared outside the try block because the outputs are written from it after the
        // connections are gone.
        reports::PageDocument doc;
        try {
            // The last argument opens the database read-only, here and for the system database
            // below: making a report changes neither.
            const std::unique_ptr<db::Connection> main =
                db::Connection::Open(mainPath, db::DatabaseKind::Main, true);
            const std::unique_ptr<db::Connection> system =
                db::Connection::Open(systemPath, db::DatabaseKind::System, true);
            // This command sets up a translator of its own instead of a ConsoleSession, and the
            // report environment is built with it. It has to be given its language and enabled
            // before the report is generated.
            LanguageService translator(LanguageDatabaseFactory(LanguageDatabaseFile()));
            // --lang or the program's language, as the base has settled it.
            translator.SetLanguage(Config().LanguageCode);
            translator.Enable();
            const CompanyPrintData company = ReadCompanyPrintData(*main);
            const reports::ReportEnvironment environment{translator, company,
                                                         Config().PicturesFolder};
            const reports::TemplateStore templates(*system, main.get());
            const std::optional<reports::ReportOutcome> outcome =
                reports::GenerateStoredReport(doc, *main, mid, templates, environment);
            // The order of these tests matters. The optional is empty when there is no measurement
            // with this MID, so it may be dereferenced only after this check. A missing template
            // is reported next with the outcome's own status text, and an error in the template
            // last.
            if (!outcome) {
                err << texts.Get(u"@KEINEMESSUNG").arg(mid) << Qt::endl;
                return 1;
            }
            if (!outcome->templateFound) {
                err << outcome->statusText << Qt::endl;
                return 1;
            }
            if (outcome->error) {
                // The message can contain carriage returns. On a console these would send the
                // cursor back to the start of the line and let later text overwrite earlier text,
                // so each becomes a space.
                err << texts.Get(u"@VORLAGEFEHLER")
                           .arg(outcome->templateId)
                           .arg(outcome->error->Message().replace(QChar(13), u' '))
                    << Qt::endl;
                return 1;
            }
        } catch (const db::DbError& error) {
            // Either database can be the cause, so the message carries the error text without a
            // path.
            err << texts.Get(u"@BERICHTFEHLER").arg(QString::fromUtf8(error.what())) << Qt::endl;
            return 1;
        }

        // There is no --resolution here as in the render command; the user settings alone decide.
        const int resolution =
            reports::EffectivePdfResolution(reports::ReadOutputSettings(UserSettings::Instance()));
        return WriteDocumentOutputs(doc, pb2, pdf, resolution, out, err) ? 0 : 1;
    }
};

}  // namespace

std::unique_ptr<Command> MakeReportCommand() {
    return std::make_unique<ReportCommand>();
}

}  // namespace quarin::cli
