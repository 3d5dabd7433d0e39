#pragma once

#include <QString>
#include <optional>

namespace quarin::sim {

// The simulator's end of the serial line: a pseudo-terminal master, plus a
// descriptor of the slave side that the simulator keeps open for itself.
// Holding the slave keeps the master readable while no client has the port
// open (no hang-up between the program's reconnects) and is where the line
// speed the client chose can be read back.
class PtyLine {
public:
    PtyLine() = default;
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // Opens the pair and puts the slave in raw mode at 9600 baud, so nothing
    // the simulator writes is echoed back before a client configures the line.
    bool Open(QString* error);
    // A symbolic link to the slave device; an existing link is replaced,
    // any other existing file is left alone and refused.
    bool MakeLink(const QString& linkPath, QString* error);
    void Close();

    int MasterFd() const { return master_; }
    const QString& DevicePath() const { return device_; }
    // The line speed in bits per second as the slave's settings hold it.
    int LineSpeed() const;
    // Bytes written to the line that the client has not read yet.
    int UnreadBytes() const;

private:
    int master_ = -1;
    int slave_ = -1;
    QString device_;
    QString link_;
};

}  // namespace quarin::sim
