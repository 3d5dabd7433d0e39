/*
 * Creates, checks, upgrades, backs up, restores and empties a main database file, and turns a
 * five-digit code into a settings entry. Run takes the first positional argument as the action,
 * checks the arguments that action needs and calls one static method, whose return value becomes
 * the exit code. That code is 2 for wrong usage, 1 for a refused or failed action and 0 for
 * success. Restore and Empty replace or remove stored data, so they go ahead only with --yes.
 */
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/clock.h"
#include "base/services.h"
#include "base/translator.h"
#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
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
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_DB"); }
    // --yes is read by restore and empty, --measurements and --all by empty alone; the other
    // actions ignore them.
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(
            texts.Get(u"@A_AKTION"),
            texts.Get(u"@A_DBAKTION") + QStringLiteral("; ") + texts.Get(u"@A_DBAKTION2"));
        parser.addPositionalArgument(texts.Get(u"@A_PFAD"), texts.Get(u"@A_DBPFAD"));
        parser.addOption({QStringLiteral("yes"), texts.Get(u"@O_DBJA")});
        parser.addOption({QStringLiteral("measurements"), texts.Get(u"@O_NURMESSUNGEN")});
        parser.addOption({QStringLiteral("all"), texts.Get(u"@O_ALLES")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        // One action and at most one path; the branches below narrow this further for the actions
        // that need it.
        if (args.isEmpty() || args.size() > 2) {
            err << UsageText(texts, u"@S_DB") << Qt::endl;
            return 2;
        }
        const bool agreed = parser.isSet(QStringLiteral("yes"));
        // These two must name the backup file, because the main database is taken from the shared
        // option. The message is put together from the action, so it shows the call the user was
        // trying to make.
        if (args[0] == QStringLiteral("backup") || args[0] == QStringLiteral("restore")) {
            if (args.size() != 2) {
                err << texts.Get(u"@AUFRUF")
                           .arg(QStringLiteral("quarin-cli db ") + args[0] + u' ' +
                                texts.Get(u"@W_DATEI"))
                    << Qt::endl;
                return 2;
            }
            const QString file = QFileInfo(args[1]).absoluteFilePath();
            // The two methods take their paths in opposite order: Backup gets the main database
            // first, Restore the backup file first. In both the source comes before the target. As
            // both are plain strings, a mix-up would compile and copy in the wrong direction.
            if (args[0] == QStringLiteral("backup"))
                return Backup(MainDatabaseOption(parser), file, texts, out, err);
            return Restore(file, MainDatabaseOption(parser), agreed, texts, out, err);
        }
        // This action works on typed input alone and opens no database, so it takes no path.
        if (args[0] == QStringLiteral("protect-code")) {
            if (args.size() != 1) {
                err << UsageText(texts, u"@S_DBCODE") << Qt::endl;
                return 2;
            }
            return ProtectCode(texts, out, err);
        }
        if (args[0] == QStringLiteral("empty")) {
            const bool measurements = parser.isSet(QStringLiteral("measurements"));
            const bool all = parser.isSet(QStringLiteral("all"));
            // The two flags are equal when both or neither are given, so this one comparison
            // demands exactly one of them.
            if (args.size() != 1 || measurements == all) {
                err << UsageText(texts, u"@S_DBLEEREN") << Qt::endl;
                return 2;
            }
            // The first flag is on for either option, and --all turns on the second as well:
            // --measurements gives {true, false}, --all gives {true, true}.
            return Empty(MainDatabaseOption(parser), {true, all}, agreed, texts, out, err);
        }
        // Create, check and upgrade work on the path given, made absolute against the current
        // folder, or on the configured main database if there is none.
        const QString path =
            args.size() == 2 ? QFileInfo(args[1]).absoluteFilePath() : MainDatabaseOption(parser);
        if (args[0] == QStringLiteral("create"))
            return Create(path, texts, out, err);
        if (args[0] == QStringLiteral("check"))
            return Check(path, texts, out, err);
        if (args[0] == QStringLiteral("upgrade"))
            return Upgrade(path, texts, out, err);
        err << texts.Get(u"@UNBEKANNTEAKTION").arg(args[0]) << Qt::endl;
        return 2;
    }

private:
    static int Create(const QString& path, const ConsoleTexts& texts, QTextStream& out,
                      QTextStream& err) {
        // An existing file is refused, so create does not overwrite a database; there is no option
        // to force it.
        if (QFileInfo::exists(path)) {
            err << texts.Get(u"@DATEIDA").arg(path) << Qt::endl;
            return 1;
        }
        try {
            // The new file is made from the empty database that belongs to the program folder, not
            // built up table by table here.
            db::CreateMainDatabaseFrom(EmptyMainDatabasePath(Config().ProgramFolder), path);
        } catch (const db::DbError& e) {
            err << e.Message() << Qt::endl;
            return 1;
        }
        out << texts.Get(u"@DBERSTELLT").arg(path) << Qt::endl;
        return 0;
    }

    static int Check(const QString& path, const ConsoleTexts& texts, QTextStream& out,
                     QTextStream& err) {
        const db::DatabaseCheck check = db::CheckDatabase(path);
        // This text has a marker for the reason, which three of the verdicts below fill in their
        // own way.
        const QString unusable = texts.Get(u"@DBUNBRAUCHBAR");
        // Every verdict but Healthy prints its reason and returns 1. Only Healthy leaves the
        // switch and reaches the counts, so a script that finds them on out knows the check
        // passed.
        switch (check.verdict) {
            case db::CheckVerdict::NotFound:
                err << texts.Get(u"@DBFEHLT").arg(path) << Qt::endl;
                return 1;
            case db::CheckVerdict::NotADatabase:
                err << unusable.arg(texts.Get(u"@DBFREMD").arg(path)) << Qt::endl;
                return 1;
            case db::CheckVerdict::MissingTables:
                err << unusable.arg(texts.Get(u"@DBTABELLENFEHLEN")
                                        .arg(check.missingTables.join(QStringLiteral(", "))))
                    << Qt::endl;
                return 1;
            case db::CheckVerdict::Damaged:
                err << unusable.arg(check.detail) << Qt::endl;
                return 1;
            case db::CheckVerdict::Healthy:
                break;
        }
        // The counts under the tables' own names, as a script reads them.
        out << texts.Get(u"@DBGESUND")
                   .arg(path)
                   .arg(db::SchemaTables(db::DatabaseKind::Main).size())
                   .arg(check.customers)
                   .arg(check.installations)
                   .arg(check.measurements)
            << Qt::endl;
        return 0;
    }

    static int Backup(const QString& mainPath, const QString& file, const ConsoleTexts& texts,
                      QTextStream& out, QTextStream& err) {
        try {
            db::CopyDatabaseFile(mainPath, file);
        } catch (const db::DbError& e) {
            err << e.Message() << Qt::endl;
            return 1;
        }
        out << texts.Get(u"@GESICHERT").arg(mainPath, file) << Qt::endl;
        return 0;
    }

    static int Restore(const QString& file, const QString& mainPath, bool agreed,
                       const ConsoleTexts& texts, QTextStream& out, QTextStream& err) {
        // The origin of the file is tested before the consent, so a file that is no backup of this
        // database is refused even with --yes.
        if (!db::IsBackupOf(file, mainPath)) {
            // The message names the file, the database's file name and that name without its last
            // suffix: "data.old.db" gives "data.old".
            err << texts.Get(u"@FREMDESICHERUNG")
                       .arg(file, QFileInfo(mainPath).fileName(),
                            QFileInfo(mainPath).completeBaseName())
                << Qt::endl;
            return 1;
        }
        // Without --yes the run stops before anything is copied and names the database that would
        // be replaced.
        if (!agreed) {
            err << texts.Get(u"@RUECKSICHERNJA").arg(mainPath) << Qt::endl;
            return 1;
        }
        try {
            db::RestoreDatabaseFile(file, mainPath);
        } catch (const db::DbError& e) {
            err << texts.Get(u"@DBUNVERAENDERT").arg(e.Message()) << Qt::endl;
            return 1;
        }
        out << texts.Get(u"@RUECKGESICHERT").arg(mainPath, file) << Qt::endl;
        return 0;
    }

    // The confirmation code of "Datenbank leeren" is read from the input, so
    // it never stands in a command line or a shell history.
    static int ProtectCode(const ConsoleTexts& texts, QTextStream& out, QTextStream& err) {
        QTextStream in(stdin);
        // Only the first line is read, and blanks around it are cut. At the end of the input
        // readLine gives a null string, which fails the check below like any other wrong code.
        const QString code = in.readLine().trimmed();
        // The code stays text throughout, so leading zeros count: "01234" passes, "1234" does not.
        // The expression is static and is built only on the first call.
        static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
        if (!fiveDigits.match(code).hasMatch()) {
            err << texts.Get(u"@CODEFUENFSTELLIG") << Qt::endl;
            return 1;
        }
        // The entry is printed as a section and a key with the result of ProtectPassword, not the
        // typed code. No settings file is changed here.
        out << "[DATABASE]\nDeleteCode=" << db::ProtectPassword(code) << Qt::endl;
        return 0;
    }

    static int Empty(const QString& mainPath, const db::EmptyChoice& choice, bool agreed,
                     const ConsoleTexts& texts, QTextStream& out, QTextStream& err) {
        // The refusal comes before the connection is opened, so a call without --yes leaves the
        // database untouched.
        if (!agreed) {
            err << texts.Get(u"@LEERENJA").arg(mainPath) << Qt::endl;
            return 1;
        }
        // Opening and emptying share one try block, so a failure in either gives the same message
        // that nothing was deleted. The connection lives only inside the block and is gone before
        // success is reported.
        try {
            std::unique_ptr<db::Connection> connection =
                db::Connection::Open(mainPath, db::DatabaseKind::Main);
            db::EmptyDatabase(*connection, choice);
        } catch (const db::DbError& e) {
            err << texts.Get(u"@NICHTSGELOESCHT").arg(e.Message()) << Qt::endl;
            return 1;
        }
        // choice.customers is the second flag set by Run, so the text tells whether everything or
        // only the measurements went.
        out << texts.Get(choice.customers ? u"@ALLESGELOESCHT" : u"@MESSUNGENGELOESCHT")
                   .arg(mainPath)
            << Qt::endl;
        return 0;
    }

    static int Upgrade(const QString& path, const ConsoleTexts& texts, QTextStream& out,
                       QTextStream& err) {
        // The connection is declared outside the try block because the upgrade below still needs
        // it. Only errors from opening are worded as an unusable database.
        std::unique_ptr<db::Connection> connection;
        try {
            connection = db::Connection::Open(path, db::DatabaseKind::Main);
        } catch (const db::DbError& e) {
            err << texts.Get(u"@DBUNBRAUCHBAR").arg(e.Message()) << Qt::endl;
            return 1;
        }
        // The upgrade's own messages in the run's language too.
        const ConsoleSession session(out, err);
        const db::UpgradeResult result = db::UpgradeSchema(*connection, session.GetServices());
        // The upgrade gets the session's services for its messages, so a failure adds none here
        // and only sets the exit code.
        if (result.error != 0)
            return 1;
        // Only a run without changes is reported as up to date; after real changes this method
        // prints nothing more.
        if (result.changes == 0)
            out << texts.Get(u"@DBAKTUELL") << Qt::endl;
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeDbCommand() {
    return std::make_unique<DbCommand>();
}

}  // namespace quarin::cli
