/*
 * Runs the takeover of a predecessor tool's database into the main database from the console. Run
 * checks the arguments, opens the main database and loads its stored settings into the global
 * configuration. It then builds one request and hands it to the records code, which reports its
 * progress to the error stream. Counts go to the output stream and failures to the error stream.
 * The exit code is 0 for success, 1 for a failed opening or takeover and 2 for wrong usage.
 */
#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
#include "cli/link_options.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"
#include "records/tool_takeover.h"
#include "shell/global_config.h"
#include "shell/numbering_config.h"
#include "shell/stored_settings.h"
#include "shell/user_settings.h"

namespace quarin::cli {
namespace {

// quarin-cli takeover rqtools|td6tools FILE [--update] [--normalise]: the
// takeover window's "Messdaten aus RQTools" / "Messdaten aus TD6Tools".
class TakeoverCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("takeover"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_TAKEOVER"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(texts.Get(u"@A_WERKZEUG"), texts.Get(u"@A_WERKZEUGNAME"));
        parser.addPositionalArgument(texts.Get(u"@A_DATEI"), texts.Get(u"@A_WERKZEUGDB"));
        parser.addOption({QStringLiteral("update"), texts.Get(u"@O_AKTUALISIEREN")});
        parser.addOption({QStringLiteral("normalise"), texts.Get(u"@O_NORMALISIEREN")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        // The tool name must match exactly, lower case included. The check comes before the
        // database is opened, so wrong usage leaves it untouched.
        if (args.size() != 2 ||
            (args[0] != QStringLiteral("rqtools") && args[0] != QStringLiteral("td6tools"))) {
            err << UsageText(texts, u"@S_TAKEOVER") << Qt::endl;
            return 2;
        }
        const QString path = MainDatabaseOption(parser);
        std::unique_ptr<db::Connection> database;
        try {
            database = db::Connection::Open(path, db::DatabaseKind::Main);
        } catch (const db::DbError& error) {
            err << texts.Get(u"@DBNICHTOFFEN").arg(path, error.Message()) << Qt::endl;
            return 1;
        }
        // Works on the connection's raw pointer, so it must not outlive `database`; being declared
        // later, it is destroyed first.
        db::Settings settings(database.get());
        // Must come before NumberingOf and the language choice below, since both read the
        // configuration that is filled here.
        ApplyStoredSettings(Config(), [&settings](const QString& name, const QString& fallback) {
            return settings.ReadSetting(name, fallback);
        });

        records::ToolTakeoverRequest request;
        // The check above leaves only two names, so whatever is not rqtools is td6tools here.
        request.tool = args[0] == QStringLiteral("rqtools") ? records::PredecessorTool::RqTools
                                                            : records::PredecessorTool::TD6Tools;
        // A relative name is resolved against the current working directory.
        request.file = QFileInfo(args[1]).absoluteFilePath();
        request.updateExisting = parser.isSet(QStringLiteral("update"));
        request.normalise = parser.isSet(QStringLiteral("normalise"));
        request.numbering = NumberingOf(Config());

        ConsoleProgress progress(err);
        const records::ToolTakeoverResult result =
            records::TakeOverToolDatabase(*database, request, progress);
        // The message names the tool as typed and the value kept under that tool's setting.
        if (result.outcome == records::ToolTakeoverOutcome::AlreadyTakenOver) {
            err << texts.Get(u"@SCHONUEBERNOMMEN")
                       .arg(args[0],
                            settings.ReadSetting(records::ToolSettingName(request.tool), QString()))
                << Qt::endl;
            return 1;
        }
        if (result.outcome == records::ToolTakeoverOutcome::Failed) {
            err << texts.Get(u"@NICHTSUEBERNOMMEN").arg(result.failure) << Qt::endl;
            return 1;
        }
        // Only the closing counts need translated texts, so the language service is built once the
        // takeover has succeeded.
        LanguageService language(LanguageDatabaseFactory(LanguageDatabaseFile()));
        language.SetLanguage(Config().LanguageCode);
        language.Enable();
        ConsoleTransferLog log(out);
        records::LogTakeoverCounts(result.counts, language, log);
        log.ShowLog();
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeTakeoverCommand() {
    return std::make_unique<TakeoverCommand>();
}

}  // namespace quarin::cli
