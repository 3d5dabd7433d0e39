#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace quarin::test {

QString SimFixture(const QString& name);

// One running quarin-sim and the test's end of its line, opened with plain
// termios in raw mode, as a serial port would be.
class SimSession {
public:
    SimSession() = default;
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Starts the simulator on the fixture with the extra options, plus a
    // transcript in a temporary folder, and opens the line at baud.
    bool Start(const QString& fixture, const QStringList& options = {}, int baud = 115200);
    bool SetSpeed(int baud);

    void Send(const QByteArray& bytes);
    // Sends command + CR and reads the reply up to and including its CR
    // (empty when none came within the guard time of 5 s).
    QByteArray Exchange(const QByteArray& command);
    // Everything up to and including the next CR; empty when none came.
    QByteArray ReadLine(int guardMs = 5000);
    // The bytes that arrive within ms, as the reads delivered them.
    QList<QByteArray> ReadChunks(int ms, int expectedBytes = -1);
    // Whether the line reports a hang-up within ms.
    bool SeesHangUp(int ms);

    // SIGTERM, then the exit code (-1 when it did not exit cleanly).
    int Stop();
    QString DevicePath() const { return device_; }
    QString TempPath(const QString& name) const { return dir_.filePath(name); }
    QByteArray Transcript() const;
    QList<QList<QByteArray>> TranscriptRows() const;
    QByteArray Stderr();
    QProcess& Process() { return *process_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    QString device_;
    int fd_ = -1;
};

}  // namespace quarin::test
