#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin::cli {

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
    if (usesMainDatabase && parser.isSet(QStringLiteral("db"))) {
        config.MainDatabasePath = QFileInfo(parser.value(QStringLiteral("db"))).absoluteFilePath();
    }
    return true;
}

QString MainDatabaseOption(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("db")))
        return QFileInfo(parser.value(QStringLiteral("db"))).absoluteFilePath();
    return Config().MainDatabasePath;
}

std::unique_ptr<db::Connection> OpenMainDatabaseToRead(const QCommandLineParser& parser,
                                                       QTextStream& err) {
    const QString path = MainDatabaseOption(parser);
    if (!QFileInfo(path).isFile()) {
        err << "The main database " << path << " does not exist." << Qt::endl;
        return nullptr;
    }
    try {
        return db::Connection::Open(path, db::DatabaseKind::Main, true);
    } catch (const db::DbError& error) {
        err << "Cannot read " << path << ": " << error.what() << Qt::endl;
        return nullptr;
    }
}

}  // namespace quarin::cli
