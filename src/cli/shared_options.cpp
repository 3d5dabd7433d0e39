#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_texts.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "lang/languages.h"
#include "shell/first_start.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/stored_settings.h"
#include "shell/user_settings.h"

namespace quarin::cli {

bool LanguageOptionValid(const QCommandLineParser& parser) {
    return !parser.isSet(QStringLiteral("lang")) ||
           IsKnownLanguageCode(parser.value(QStringLiteral("lang")));
}

QString UsageLine(const QString& helpText, const QString& command) {
    // Qt names the binary by the path it was started with; the usage names
    // the command as it is typed.
    const qsizetype end = helpText.indexOf(u'\n');
    const QString first = helpText.left(end);
    const qsizetype options = first.indexOf(QStringLiteral(" [options]"));
    if (!first.startsWith(QStringLiteral("Usage: ")) || options < 0)
        return helpText;
    return QStringLiteral("Usage: quarin-cli ") + command + first.mid(options) + helpText.mid(end);
}

bool ApplySharedOptions(const QCommandLineParser& parser, bool usesMainDatabase, QTextStream& err) {
    GlobalConfig& config = Config();
    if (parser.isSet(QStringLiteral("settings"))) {
        UserSettings::OverrideInstance(
            std::make_unique<UserSettings>(parser.value(QStringLiteral("settings"))));
    }
    if (parser.isSet(QStringLiteral("program-dir"))) {
        const QString dir = parser.value(QStringLiteral("program-dir"));
        if (!QFileInfo(dir).isDir()) {
            err << QStringLiteral("Program folder %1 does not exist.").arg(dir) << Qt::endl;
            return false;
        }
        config.ProgramFolder = WithTrailingSeparator(QDir(dir).absolutePath());
    }
    // The CLI never runs in normal mode's refresh: it must not replace a
    // per-user language database a running program may be using.
    config.ProgramMode = 2;
    ResolveBaseFolders(config);
    ResolveFolders(config, UserSettings::Instance());
    config.LanguageCode = QString::fromLatin1(
        LanguageForCode(parser.isSet(QStringLiteral("lang")) ? parser.value(QStringLiteral("lang"))
                                                             : prefs::Language())
            .code);
    if (!usesMainDatabase)
        return true;
    if (parser.isSet(QStringLiteral("db"))) {
        config.MainDatabasePath = QFileInfo(parser.value(QStringLiteral("db"))).absoluteFilePath();
    } else if (PlaceEmptyMainDatabase(config, UserSettings::Instance())) {
        // What the program's first start does, so a new user's first command
        // works without a "db create" first.
        err << ConsoleTexts().Get(u"@DBANGELEGT").arg(config.MainDatabasePath) << Qt::endl;
    }
    return true;
}

namespace {

// The main database of --db (or the configured one); null with the reason
// on err when the file is missing or not one of ours.
std::unique_ptr<db::Connection> OpenMainDatabase(const QCommandLineParser& parser, QTextStream& err,
                                                 bool readOnly) {
    const ConsoleTexts texts;
    const QString path = MainDatabaseOption(parser);
    if (!QFileInfo(path).isFile()) {
        err << texts.Get(u"@DBFEHLT").arg(path) << Qt::endl;
        return nullptr;
    }
    try {
        return db::Connection::Open(path, db::DatabaseKind::Main, readOnly);
    } catch (const db::DbError& error) {
        err << texts.Get(u"@DBNICHTOFFEN").arg(path, QString::fromUtf8(error.what())) << Qt::endl;
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<db::Connection> OpenWritableMainDatabase(const QCommandLineParser& parser,
                                                         QTextStream& err) {
    std::unique_ptr<db::Connection> database = OpenMainDatabase(parser, err, false);
    if (!database)
        return nullptr;
    db::Settings settings(database.get());
    ApplyStoredSettings(Config(), [&settings](const QString& name, const QString& fallback) {
        return settings.ReadSetting(name, fallback);
    });
    return database;
}

QString MainDatabaseOption(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("db")))
        return QFileInfo(parser.value(QStringLiteral("db"))).absoluteFilePath();
    return Config().MainDatabasePath;
}

std::unique_ptr<db::Connection> OpenMainDatabaseToRead(const QCommandLineParser& parser,
                                                       QTextStream& err) {
    return OpenMainDatabase(parser, err, true);
}

}  // namespace quarin::cli
