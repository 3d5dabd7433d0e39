#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/clock.h"
#include "base/services.h"
#include "base/translator.h"
#include "cli/command.h"
#include "cli/console_services.h"
#include "db/connection.h"
#include "db/database_check.h"
#include "db/database_copy.h"
#include "db/database_emptying.h"
#include "db/database_files.h"
#include "db/db_error.h"
#include "db/password_hash.h"
#include "db/schema_upgrade.h"
#include "db/table.h"
#include "shell/folders.h"
#include "shell/global_config.h"

namespace quarin::cli {
namespace {

// quarin-cli db create|check|upgrade PATH, db backup FILE, db restore FILE
// --yes, db empty --measurements|--all --yes: set-up, checks and upkeep of a
// main database file without the program.
class DbCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("db"); }
    QString Summary() const override {
        return QStringLiteral(
            "Create, check, upgrade, back up, restore or empty a main database: db "
            "create|check|upgrade PATH, db backup FILE, db restore FILE --yes, db empty "
            "--measurements|--all --yes, db protect-code < CODE.");
    }
    void Configure(QCommandLineParser& parser) const override {
        parser.addPositionalArgument(
            QStringLiteral("action"),
            QStringLiteral(
                "create: a new empty main database; check: whether PATH is a usable "
                "main database; upgrade: bring PATH up to the schema; backup: copy "
                "the main database to FILE; restore: put the backup FILE in place of "
                "the main database; empty: delete measurements or all data; protect-code: the "
                "config.ini lines of the confirmation code read from the input."));
        parser.addPositionalArgument(
            QStringLiteral("path"), QStringLiteral("create, check, upgrade: the database file "
                                                   "(default: --db, else the configured main "
                                                   "database); backup, restore: the backup file."));
        parser.addOption({QStringLiteral("yes"),
                          QStringLiteral("Agree to restore or empty (without it nothing is "
                                         "changed).")});
        parser.addOption({QStringLiteral("measurements"),
                          QStringLiteral("empty: delete the measurements only.")});
        parser.addOption(
            {QStringLiteral("all"), QStringLiteral("empty: delete measurements, customers and "
                                                   "installations.")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        if (args.isEmpty() || args.size() > 2) {
            err << "Usage: quarin-cli db create|check|upgrade PATH | backup FILE | restore FILE "
                   "--yes | empty --measurements|--all --yes"
                << Qt::endl;
            return 2;
        }
        const bool agreed = parser.isSet(QStringLiteral("yes"));
        if (args[0] == QStringLiteral("backup") || args[0] == QStringLiteral("restore")) {
            if (args.size() != 2) {
                err << "Usage: quarin-cli db " << args[0] << " FILE" << Qt::endl;
                return 2;
            }
            const QString file = QFileInfo(args[1]).absoluteFilePath();
            if (args[0] == QStringLiteral("backup"))
                return Backup(MainDatabaseOption(parser), file, out, err);
            return Restore(file, MainDatabaseOption(parser), agreed, out, err);
        }
        if (args[0] == QStringLiteral("protect-code")) {
            if (args.size() != 1) {
                err << "Usage: quarin-cli db protect-code < CODE" << Qt::endl;
                return 2;
            }
            return ProtectCode(out, err);
        }
        if (args[0] == QStringLiteral("empty")) {
            const bool measurements = parser.isSet(QStringLiteral("measurements"));
            const bool all = parser.isSet(QStringLiteral("all"));
            if (args.size() != 1 || measurements == all) {
                err << "Usage: quarin-cli db empty --measurements|--all --yes" << Qt::endl;
                return 2;
            }
            return Empty(MainDatabaseOption(parser), {true, all}, agreed, out, err);
        }
        const QString path =
            args.size() == 2 ? QFileInfo(args[1]).absoluteFilePath() : MainDatabaseOption(parser);
        if (args[0] == QStringLiteral("create"))
            return Create(path, out, err);
        if (args[0] == QStringLiteral("check"))
            return Check(path, out, err);
        if (args[0] == QStringLiteral("upgrade"))
            return Upgrade(path, out, err);
        err << "Unknown action " << args[0]
            << " (use create, check, upgrade, backup, restore or empty)." << Qt::endl;
        return 2;
    }

private:
    static int Create(const QString& path, QTextStream& out, QTextStream& err) {
        if (QFileInfo::exists(path)) {
            err << "The file " << path << " exists already; it is left as it is." << Qt::endl;
            return 1;
        }
        try {
            db::CreateMainDatabaseFrom(EmptyMainDatabasePath(Config().ProgramFolder), path);
        } catch (const db::DbError& e) {
            err << e.Message() << Qt::endl;
            return 1;
        }
        out << "Created the empty main database " << path << Qt::endl;
        return 0;
    }

    static int Check(const QString& path, QTextStream& out, QTextStream& err) {
        const db::DatabaseCheck check = db::CheckDatabase(path);
        switch (check.verdict) {
            case db::CheckVerdict::NotFound:
                err << "Database " << path << " not found." << Qt::endl;
                return 1;
            case db::CheckVerdict::NotADatabase:
                err << "Not a usable main database: " << path << " is not a database of this "
                    << "program." << Qt::endl;
                return 1;
            case db::CheckVerdict::MissingTables:
                err << "Not a usable main database: Update Error 1, tables missing: "
                    << check.missingTables.join(QStringLiteral(", ")) << Qt::endl;
                return 1;
            case db::CheckVerdict::Damaged:
                err << "Not a usable main database: " << check.detail << Qt::endl;
                return 1;
            case db::CheckVerdict::Healthy:
                break;
        }
        out << path << ": main database, " << db::SchemaTables(db::DatabaseKind::Main).size()
            << " tables, integrity ok; Kunden " << check.customers << ", Anlagen "
            << check.installations << ", messung " << check.measurements << Qt::endl;
        return 0;
    }

    static int Backup(const QString& mainPath, const QString& file, QTextStream& out,
                      QTextStream& err) {
        try {
            db::CopyDatabaseFile(mainPath, file);
        } catch (const db::DbError& e) {
            err << e.Message() << Qt::endl;
            return 1;
        }
        out << "Backed up " << mainPath << " to " << file << Qt::endl;
        return 0;
    }

    static int Restore(const QString& file, const QString& mainPath, bool agreed, QTextStream& out,
                       QTextStream& err) {
        if (!db::IsBackupOf(file, mainPath)) {
            err << "The backup file " << file << " does not belong to "
                << QFileInfo(mainPath).fileName() << ": its name must begin with "
                << QFileInfo(mainPath).completeBaseName() << "." << Qt::endl;
            return 1;
        }
        if (!agreed) {
            err << "Restoring replaces " << mainPath << "; nothing was changed (add --yes)."
                << Qt::endl;
            return 1;
        }
        try {
            db::RestoreDatabaseFile(file, mainPath);
        } catch (const db::DbError& e) {
            err << e.Message() << "; the database is as it was." << Qt::endl;
            return 1;
        }
        out << "Restored " << mainPath << " from " << file << Qt::endl;
        return 0;
    }

    // The confirmation code of "Datenbank leeren" is read from the input, so
    // it never stands in a command line or a shell history.
    static int ProtectCode(QTextStream& out, QTextStream& err) {
        QTextStream in(stdin);
        const QString code = in.readLine().trimmed();
        static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
        if (!fiveDigits.match(code).hasMatch()) {
            err << "The confirmation code must be five digits." << Qt::endl;
            return 1;
        }
        out << "[DATABASE]\nDeleteCode=" << db::ProtectPassword(code) << Qt::endl;
        return 0;
    }

    static int Empty(const QString& mainPath, const db::EmptyChoice& choice, bool agreed,
                     QTextStream& out, QTextStream& err) {
        if (!agreed) {
            err << "Emptying deletes data of " << mainPath << "; nothing was changed (add --yes)."
                << Qt::endl;
            return 1;
        }
        try {
            std::unique_ptr<db::Connection> connection =
                db::Connection::Open(mainPath, db::DatabaseKind::Main);
            db::EmptyDatabase(*connection, choice);
        } catch (const db::DbError& e) {
            err << e.Message() << "; nothing was deleted." << Qt::endl;
            return 1;
        }
        out << (choice.customers ? "Deleted all measurements, customers and installations of "
                                 : "Deleted all measurements of ")
            << mainPath << Qt::endl;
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
