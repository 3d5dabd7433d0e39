#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quarin::test {

// quarin-cli run as a script would run it.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliRun RunCli(const QStringList& arguments) {
    CliRun run;
#ifdef QUARIN_CLI_PATH
    QProcess cli;
    cli.start(QStringLiteral(QUARIN_CLI_PATH), arguments);
    if (!cli.waitForFinished(60000))
        return run;
    run.exitCode = cli.exitCode();
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
#else
    static_cast<void>(arguments);
#endif
    return run;
}

}  // namespace quarin::test
