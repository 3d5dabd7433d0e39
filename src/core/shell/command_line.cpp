/*
 * Turns start arguments into configuration and carries those of a second start over to the running
 * instance. The second start joins its path and arguments with BuildSecondStartText; the receiver
 * takes the text through SplitSecondStartText, ParseSecondStart and ApplySecondStart, in that
 * order. Both parsers share StartNumber and IsIgnoredWord, so numbers and the ignored word read
 * the same either way.
 */
#include "shell/command_line.h"

#include "shell/global_config.h"

namespace quarin {
namespace {

// Customer and installation numbers are characters 3 to 102 of the argument.
constexpr int kStartNumberLength = 100;

// "/K4711" gives "4711"; a bare "/K" gives an empty number.
QString StartNumber(const QString& argument) {
    return argument.mid(2, kStartNumberLength);
}

bool IsIgnoredWord(const QString& argument) {
    return argument.toUpper() == QStringLiteral("LOKAL");
}

}  // namespace

void ApplyCommandLine(const QStringList& arguments, GlobalConfig& config) {
    // Only the mode and the two numbers are reset here; the other settings keep their value unless
    // an argument changes them.
    config.ProgramMode = 1;
    config.StartCustomerNr.clear();
    config.StartInstallationNr.clear();
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("/F2")) {
            config.ProgramMode = 2;
        } else if (argument == QStringLiteral("/F3")) {
            config.ProgramMode = 3;
        } else if (argument == QStringLiteral("/F4")) {
            // Runs in the same mode as "/F3" and differs only in showing the transfer log.
            config.ProgramMode = 3;
            config.ShowTransferLog = true;
        } else if (argument.startsWith(QStringLiteral("/K"))) {
            config.StartCustomerNr = StartNumber(argument);
            config.StartCustomerGiven = true;
        } else if (argument.startsWith(QStringLiteral("/A"))) {
            config.StartInstallationNr = StartNumber(argument);
        } else if (IsIgnoredWord(argument)) {
            // Written by the installer's shortcuts of an older network
            // edition; it has no meaning any more.
        } else {
            config.StartFile = argument;
        }
    }
}

StartRequest ParseSecondStart(const QStringList& lines) {
    StartRequest request;
    // Starts at 1 to pass over the program path; an empty list gives an empty request.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        if (line.startsWith(QStringLiteral("/K"))) {
            request.CustomerNr = StartNumber(line);
            request.CustomerGiven = true;
        } else if (line.startsWith(QStringLiteral("/A"))) {
            request.InstallationNr = StartNumber(line);
        } else if (IsIgnoredWord(line)) {
        } else {
            request.File = line;
        }
    }
    return request;
}

QString BuildSecondStartText(const QString& programPath, const QStringList& arguments) {
    QStringList lines{programPath};
    lines.append(arguments);
    return lines.join(u'\n');
}

QStringList SplitSecondStartText(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = unified.split(u'\n');
    // A line end after the last argument would otherwise count as an empty argument. The first
    // line always stays, so the result has at least one entry.
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void ApplySecondStart(const StartRequest& request, GlobalConfig& config) {
    config.StartCustomerNr = request.CustomerNr;
    config.StartInstallationNr = request.InstallationNr;
    if (!request.File.isEmpty())
        config.StartFile = request.File;
}

}  // namespace quarin
