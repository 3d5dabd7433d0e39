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

QString UsageLine(const QString& helpText, const QString& binary, const QString& command) {
    // The usage names the command as it is typed; the first line is found by
    // the binary's path, whatever the language of the words around it.
    const qsizetype end = helpText.indexOf(u'\n');
    QString first = helpText.left(end);
    const qsizetype at = first.indexOf(binary);
    if (binary.isEmpty() || at < 0)
        return helpText;
    first.replace(at, binary.size(), QStringLiteral("quarin-cli ") + command);
    return first + helpText.mid(end);
}

QString UsageText(const ConsoleTexts& texts, QStringView syntaxKey) {
    return texts.Get(u"@AUFRUF").arg(QStringLiteral("quarin-cli ") + texts.Get(syntaxKey));
}

namespace {

struct SharedOption {
    const char16_t* name;
    const char16_t* descriptionKey;
    const char16_t* valueKey;
    bool mainDatabaseOnly;
};

constexpr SharedOption kSharedOptions[] = {
    {u"program-dir", u"@O_PROGRAMMORDNER", u"@W_ORDNER", false},
    {u"settings", u"@O_EINSTELLUNGEN", u"@W_DATEI", false},
    {u"lang", u"@O_SPRACHE", u"@W_CODE", false},
    {u"db", u"@O_DB", u"@W_PFAD", true},
};

// The folder options in GlobalConfig; false with the reason on err.
bool ApplyFolderOptions(const QCommandLineParser& parser, QTextStream* err) {
    GlobalConfig& config = Config();
    if (parser.isSet(QStringLiteral("settings"))) {
        UserSettings::OverrideInstance(
            std::make_unique<UserSettings>(parser.value(QStringLiteral("settings"))));
    }
    bool usable = true;
    if (parser.isSet(QStringLiteral("program-dir"))) {
        const QString dir = parser.value(QStringLiteral("program-dir"));
        if (QFileInfo(dir).isDir())
            config.ProgramFolder = WithTrailingSeparator(QDir(dir).absolutePath());
        else
            usable = false;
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
    if (!usable && err) {
        *err << ConsoleTexts()
                    .Get(u"@KEINPROGRAMMORDNER")
                    .arg(parser.value(QStringLiteral("program-dir")))
             << Qt::endl;
    }
    return usable;
}

}  // namespace

void AddSharedOptions(QCommandLineParser& parser, const ConsoleTexts* texts,
                      bool usesMainDatabase) {
    for (const SharedOption& option : kSharedOptions) {
        if (option.mainDatabaseOnly && !usesMainDatabase)
            continue;
        parser.addOption({QString::fromUtf16(option.name),
                          texts ? texts->Get(option.descriptionKey) : QString(),
                          texts ? texts->Get(option.valueKey) : QStringLiteral("VALUE")});
    }
}

void SettleLanguage(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addHelpOption();
    AddSharedOptions(parser, nullptr, true);
    // The command's own options are unknown here: the parse goes on past
    // them and only the shared ones are taken.
    static_cast<void>(parser.parse(arguments));
    ApplyFolderOptions(parser, nullptr);
}

bool ApplySharedOptions(const QCommandLineParser& parser, bool usesMainDatabase, QTextStream& err) {
    GlobalConfig& config = Config();
    if (!ApplyFolderOptions(parser, &err))
        return false;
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
