#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace quarin::test {

// quarin-sim on a fixture, for as long as the object lives; its transcript
// in a temporary folder.
class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess() { Stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    static bool Available() {
#ifdef QUARIN_SIM_PATH
        return QFile::exists(QStringLiteral(QUARIN_SIM_PATH));
#else
        return false;
#endif
    }
    static QString Fixture(const QString& name) {
        // Tests may bring fixtures of their own, given by full path.
        if (name.startsWith(u'/'))
            return name;
#ifdef QUARIN_SIM_FIXTURES
        return QStringLiteral(QUARIN_SIM_FIXTURES) + u'/' + name;
#else
        return name;
#endif
    }

    // Starts on `fixture` (a file name in the simulator's fixture folder);
    // the device path once it is up, empty when it did not start.
    QString Start(const QString& fixture, QStringList options = {}) {
#ifdef QUARIN_SIM_PATH
        options.prepend(Fixture(fixture));
        options << QStringLiteral("--transcript") << TranscriptPath();
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral(QUARIN_SIM_PATH), options);
        if (!process_.waitForStarted(5000))
            return {};
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(5000))
                return {};
        }
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
        return path_;
#else
        static_cast<void>(fixture);
        static_cast<void>(options);
        return {};
#endif
    }

    void Stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    QString TranscriptPath() const {
        return dir_.filePath(QStringLiteral("transcript.txt"));
    }

    // The command column of every transcript line so far.
    QList<QByteArray> TranscriptCommands() const {
        QList<QByteArray> commands;
        QFile file(TranscriptPath());
        if (!file.open(QIODevice::ReadOnly))
            return commands;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() >= 3)
                commands.push_back(fields[2]);
        }
        return commands;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString path_;
};

}  // namespace quarin::test
