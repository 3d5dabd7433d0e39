#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/parser_texts.h"

using quarin::cli::AllCommands;
using quarin::cli::Command;
using quarin::cli::ConsoleTexts;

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

void PrintUsage(QTextStream& out, const std::vector<std::unique_ptr<Command>>& commands,
                const ConsoleTexts& texts) {
    out << quarin::cli::UsageText(texts, u"@S_CLI") << "\n\n" << texts.Get(u"@BEFEHLE") << "\n";
    qsizetype width = 0;
    for (const auto& command : commands)
        width = std::max(width, command->Name().size());
    for (const auto& command : commands) {
        out << "  " << command->Name().leftJustified(width + 2) << command->Summary(texts) << "\n";
    }
    out << "\n" << texts.Get(u"@BEFEHLSHILFE") << "\n";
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
    // Every line of the run in one language, Qt's parser's own included.
    quarin::cli::SettleLanguage(args);
    const ConsoleTexts texts;
    quarin::cli::ParserTexts parserTexts(texts);
    QCoreApplication::installTranslator(&parserTexts);
    if (args.size() < 2 || args[1] == QStringLiteral("--help") || args[1] == QStringLiteral("-h")) {
        PrintUsage(args.size() < 2 ? err : out, commands, texts);
        return args.size() < 2 ? 2 : 0;
    }
    Command* command = nullptr;
    for (const auto& candidate : commands) {
        if (candidate->Name() == args[1])
            command = candidate.get();
    }
    if (!command) {
        err << texts.Get(u"@UNBEKANNTERBEFEHL").arg(args[1]) << "\n";
        PrintUsage(err, commands, texts);
        return 2;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(command->Summary(texts));
    parser.addHelpOption();
    quarin::cli::AddSharedOptions(parser, &texts, command->UsesMainDatabase());
    command->Configure(parser, texts);
    args.removeAt(1);
    if (!parser.parse(args)) {
        err << parser.errorText() << "\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << quarin::cli::UsageLine(parser.helpText(), args[0], command->Name());
        return 0;
    }
    if (!quarin::cli::LanguageOptionValid(parser)) {
        err << texts.Get(u"@SPRACHEFALSCH") << Qt::endl;
        return 2;
    }
    if (!quarin::cli::ApplySharedOptions(parser, command->UsesMainDatabase(), err))
        return 1;
    const int code = command->Run(parser, texts, out, err);
    out.flush();
    err.flush();
    return code;
}
