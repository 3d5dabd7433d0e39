#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "cli/command.h"

using quarin::cli::AllCommands;
using quarin::cli::Command;

namespace {

// Qt warns on every start when the session has no runtime folder (a plain
// ssh or cron shell); the CLI never uses that folder, so the warning is noise
// in scripts' output. Everything else is written as Qt would write it.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg)
        std::abort();
}

void PrintUsage(QTextStream& out, const std::vector<std::unique_ptr<Command>>& commands) {
    out << "Usage: quarin-cli COMMAND [options]\n\nCommands:\n";
    for (const auto& command : commands)
        out << "  " << command->Name().leftJustified(12) << command->Summary() << "\n";
    out << "\nRun 'quarin-cli COMMAND --help' for the options of a command.\n";
    out.flush();
}

}  // namespace

int main(int argc, char** argv) {
    // Reports are laid out with fonts, so a GUI application without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(FilterMessages);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("QUARIN"));
    QGuiApplication::setApplicationName(QStringLiteral("QUARIN"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    auto commands = AllCommands();
    QStringList args = QGuiApplication::arguments();
    if (args.size() < 2 || args[1] == QStringLiteral("--help") || args[1] == QStringLiteral("-h")) {
        PrintUsage(args.size() < 2 ? err : out, commands);
        return args.size() < 2 ? 2 : 0;
    }
    Command* command = nullptr;
    for (const auto& candidate : commands) {
        if (candidate->Name() == args[1])
            command = candidate.get();
    }
    if (!command) {
        err << "Unknown command: " << args[1] << "\n";
        PrintUsage(err, commands);
        return 2;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(command->Summary());
    parser.addHelpOption();
    parser.addOption({QStringLiteral("program-dir"),
                      QStringLiteral("Program folder (config.ini, sys/, data/)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("settings"),
                      QStringLiteral("User settings file to use instead of the user's own."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("lang"),
                      QStringLiteral("Language of the messages: DE, EN, IT, SP, FR or IC "
                                     "(default: the program's language setting)."),
                      QStringLiteral("CODE")});
    if (command->UsesMainDatabase()) {
        parser.addOption(
            {QStringLiteral("db"), QStringLiteral("Main database file."), QStringLiteral("PATH")});
    }
    command->Configure(parser);
    args.removeAt(1);
    if (!parser.parse(args)) {
        err << parser.errorText() << "\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << quarin::cli::UsageLine(parser.helpText(), command->Name());
        return 0;
    }
    if (!quarin::cli::LanguageOptionValid(parser)) {
        err << "--lang must be one of DE, EN, IT, SP, FR, IC." << Qt::endl;
        return 2;
    }
    if (!quarin::cli::ApplySharedOptions(parser, command->UsesMainDatabase(), err))
        return 1;
    const int code = command->Run(parser, out, err);
    out.flush();
    err.flush();
    return code;
}
