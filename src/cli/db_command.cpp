#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/clock.h"
#include "base/services.h"
#include "base/translator.h"
#include "cli/command.h"
#include "cli/console_services.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/schema_upgrade.h"
#include "db/table.h"
#include "shell/folders.h"
#include "shell/global_config.h"

namespace quarin::cli {
namespace {

// quarin-cli db create|check|upgrade PATH: set-up and checks of a main
// database file without the program.
class DbCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("db"); }
    QString Summary() const override {
        return QStringLiteral(
            "Create, check or upgrade a main database: db create|check|upgrade PATH.");
    }
    void Configure(QCommandLineParser& parser) const override {
        parser.addPositionalArgument(QStringLiteral("action"),
                                     QStringLiteral("create: a new empty main database; check: "
                                                    "whether PATH is a usable main database; "
                                                    "upgrade: bring PATH up to the schema."));
        parser.addPositionalArgument(QStringLiteral("path"),
                                     QStringLiteral("The database file (default: --db, else the "
                                                    "configured main database)."));
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        if (args.isEmpty() || args.size() > 2) {
            err << "Usage: quarin-cli db create|check|upgrade PATH" << Qt::endl;
            return 2;
        }
        const QString path =
            args.size() == 2 ? QFileInfo(args[1]).absoluteFilePath() : MainDatabaseOption(parser);
        if (args[0] == QStringLiteral("create"))
            return Create(path, out, err);
        if (args[0] == QStringLiteral("check"))
            return Check(path, out, err);
        if (args[0] == QStringLiteral("upgrade"))
            return Upgrade(path, out, err);
        err << "Unknown action " << args[0] << " (use create, check or upgrade)." << Qt::endl;
        return 2;
    }

private:
    static int Create(const QString& path, QTextStream& out, QTextStream& err) {
        if (QFileInfo::exists(path)) {
            err << "The file " << path << " exists already; it is left as it is." << Qt::endl;
            return 1;
        }
        const QString empty = EmptyMainDatabasePath(Config().ProgramFolder);
        if (!QFileInfo(empty).isFile()) {
            err << "The empty database " << empty << " was not found." << Qt::endl;
            return 1;
        }
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            err << "The folder " << folder << " cannot be created." << Qt::endl;
            return 1;
        }
        // Copied under a temporary name and checked before it takes the real one.
        const QString partial = path + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(empty, partial)) {
            err << "Cannot write " << path << "." << Qt::endl;
            return 1;
        }
        QFile::setPermissions(
            partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        try {
            db::Connection::Open(partial, db::DatabaseKind::Main);
        } catch (const db::DbError& e) {
            QFile::remove(partial);
            err << "The empty database " << empty << " is not usable: " << e.Message() << Qt::endl;
            return 1;
        }
        if (!QFile::rename(partial, path)) {
            QFile::remove(partial);
            err << "Cannot write " << path << "." << Qt::endl;
            return 1;
        }
        out << "Created the empty main database " << path << Qt::endl;
        return 0;
    }

    static int Check(const QString& path, QTextStream& out, QTextStream& err) {
        if (!QFileInfo(path).isFile()) {
            err << "Database " << path << " not found." << Qt::endl;
            return 1;
        }
        try {
            std::unique_ptr<db::Connection> connection =
                db::Connection::Open(path, db::DatabaseKind::Main, true);
            QStringList counts;
            for (const char16_t* name : {u"Kunden", u"Anlagen", u"messung"}) {
                const db::Table table(*connection, name);
                counts << QStringLiteral("%1 %2").arg(table.Def().Name()).arg(table.Count());
            }
            out << path << ": main database, " << connection->ListTables().size() << " tables; "
                << counts.join(QStringLiteral(", ")) << Qt::endl;
        } catch (const db::DbError& e) {
            err << "Not a usable main database: " << e.Message() << Qt::endl;
            return 1;
        }
        return 0;
    }

    static int Upgrade(const QString& path, QTextStream& out, QTextStream& err) {
        std::unique_ptr<db::Connection> connection;
        try {
            connection = db::Connection::Open(path, db::DatabaseKind::Main);
        } catch (const db::DbError& e) {
            err << "Not a usable main database: " << e.Message() << Qt::endl;
            return 1;
        }
        ConsolePrompter prompter(out, err);
        ConsoleProgress progress(err);
        ConsoleTransferLog log(out);
        RecordingProgramEnd end;
        const KeyTranslator translator;
        const Services services{prompter, translator, progress, log, SystemClock::Instance(), end};
        const db::UpgradeResult result = db::UpgradeSchema(*connection, services);
        if (result.error != 0)
            return 1;
        if (result.changes == 0)
            out << "The database is up to date." << Qt::endl;
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeDbCommand() {
    return std::make_unique<DbCommand>();
}

}  // namespace quarin::cli
