#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quarin::test {

struct CliRun {
    int exitCode = -1;  // -1 when it did not finish in time
    QString out;
    QString err;
};

// quarin-cli of this build against the staged program folder, as a script
// would run it (the caller's HOME, so a TempHome isolates it).
inline CliRun RunCli(const QStringList& arguments, int timeoutMs = 60000) {
    CliRun run;
    const QString program = QStringLiteral(QUARIN_STAGE_DIR "/quarin-cli");
    if (!QFileInfo::exists(program)) {
        run.err =
            QStringLiteral("quarin-cli is missing at %1: it is built with the tests").arg(program);
        return run;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUARIN_PROGRAM_DIR"), QStringLiteral(QUARIN_STAGE_DIR));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace quarin::test
