#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <vector>

namespace quarin::db {
class Connection;
}

namespace quarin::cli {

class ConsoleTexts;

// One sub-command of quarin-cli. The base owns the options every command
// shares (--program-dir, --db, --settings, --lang) and sets up the folders
// and the language the program would use, so a command sees the same files
// as the program and speaks its language. A command that uses the main
// database finds one placed on first use, as the program's first start does.
class Command {
public:
    virtual ~Command() = default;
    // The word after "quarin-cli" ("db", "text", ...).
    virtual QString Name() const = 0;
    virtual QString Summary(const ConsoleTexts& texts) const = 0;
    // Adds the command's own options and positional arguments, described in
    // the run's language.
    virtual void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const = 0;
    // Whether --db applies.
    virtual bool UsesMainDatabase() const { return false; }
    // Runs after the shared options are applied; returns the exit code.
    virtual int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
                    QTextStream& err) = 0;
};

std::vector<std::unique_ptr<Command>> AllCommands();

// Adds --program-dir, --settings, --lang and, for a command that uses the
// main database, --db. Without texts the options have no descriptions.
void AddSharedOptions(QCommandLineParser& parser, const ConsoleTexts* texts, bool usesMainDatabase);

// Settles the folders and the run's language from the shared options among
// `arguments` before the command's own options are known, so that its help
// and its usage errors are written in that language. Unusable options are
// left for ApplySharedOptions to report.
void SettleLanguage(const QStringList& arguments);

// Sets up GlobalConfig folders from the shared options; returns false (with
// a message on err) when the options are unusable.
bool ApplySharedOptions(const QCommandLineParser& parser, bool usesMainDatabase, QTextStream& err);

// Whether --lang, when given, names one of the program's languages.
bool LanguageOptionValid(const QCommandLineParser& parser);

// Qt's help text with its usage line naming "quarin-cli <command>" where Qt
// names the binary by the path it was started with.
QString UsageLine(const QString& helpText, const QString& binary, const QString& command);

// "Usage: quarin-cli <syntax>" in the run's language, `syntaxKey` naming the
// command's syntax text.
QString UsageText(const ConsoleTexts& texts, QStringView syntaxKey);

// The main database of --db (or the configured one) opened for writing, with
// its stored settings applied; nothing after a message on `err` in the run's
// language.
std::unique_ptr<db::Connection> OpenWritableMainDatabase(const QCommandLineParser& parser,
                                                         QTextStream& err);

// The value of --db, else the configured main database path.
QString MainDatabaseOption(const QCommandLineParser& parser);

// That main database opened read-only; null, with the reason on err, when
// the file is missing or not one of ours.
std::unique_ptr<db::Connection> OpenMainDatabaseToRead(const QCommandLineParser& parser,
                                                       QTextStream& err);

}  // namespace quarin::cli
