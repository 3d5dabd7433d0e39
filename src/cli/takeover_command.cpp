#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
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
    QString Summary() const override {
        return QStringLiteral(
            "Take over the data of RqTools or TD6Tools: takeover rqtools|td6tools FILE.");
    }
    void Configure(QCommandLineParser& parser) const override {
        parser.addPositionalArgument(QStringLiteral("tool"),
                                     QStringLiteral("rqtools or td6tools."));
        parser.addPositionalArgument(QStringLiteral("file"),
                                     QStringLiteral("The tool's database (RqTools13.abs, "
                                                    "TD6Tools13.abs)."));
        parser.addOption({QStringLiteral("update"),
                          QStringLiteral("Update customers whose number exists already (else "
                                         "they are skipped with their measurements).")});
        parser.addOption({QStringLiteral("normalise"),
                          QStringLiteral("Store customer and installation numbers normalised to "
                                         "the configured digits.")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        if (args.size() != 2 ||
            (args[0] != QStringLiteral("rqtools") && args[0] != QStringLiteral("td6tools"))) {
            err << "Usage: quarin-cli takeover rqtools|td6tools FILE [--update] [--normalise]"
                << Qt::endl;
            return 2;
        }
        const QString path = MainDatabaseOption(parser);
        std::unique_ptr<db::Connection> database;
        try {
            database = db::Connection::Open(path, db::DatabaseKind::Main);
        } catch (const db::DbError& error) {
            err << "Cannot open " << path << ": " << error.Message() << Qt::endl;
            return 1;
        }
        db::Settings settings(database.get());
        ApplyStoredSettings(Config(), [&settings](const QString& name, const QString& fallback) {
            return settings.ReadSetting(name, fallback);
        });

        records::ToolTakeoverRequest request;
        request.tool = args[0] == QStringLiteral("rqtools") ? records::PredecessorTool::RqTools
                                                            : records::PredecessorTool::TD6Tools;
        request.file = QFileInfo(args[1]).absoluteFilePath();
        request.updateExisting = parser.isSet(QStringLiteral("update"));
        request.normalise = parser.isSet(QStringLiteral("normalise"));
        request.numbering = NumberingOf(Config());

        ConsoleProgress progress(err);
        const records::ToolTakeoverResult result =
            records::TakeOverToolDatabase(*database, request, progress);
        if (result.outcome == records::ToolTakeoverOutcome::AlreadyTakenOver) {
            err << "The data of " << args[0] << " has been taken over already ("
                << settings.ReadSetting(records::ToolSettingName(request.tool), QString()) << ")."
                << Qt::endl;
            return 1;
        }
        if (result.outcome == records::ToolTakeoverOutcome::Failed) {
            err << result.failure << "; nothing was taken over." << Qt::endl;
            return 1;
        }
        LanguageService language(LanguageDatabaseFactory(LanguageDatabaseFile()));
        language.SetLanguage(prefs::Language());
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
