#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace quarin {

// A device that may be an instrument: where it is, which family its USB id
// stands for, and the line speed to open it with.
struct PortCandidate {
    QString devicePath;
    int family = 0;
    int baudRate = 9600;

    bool operator==(const PortCandidate&) const = default;
};

// Where instruments may be attached, best first. Presence on the bus does not
// mean the port can be opened; the link tries the candidates in order.
class PortFinder {
public:
    virtual ~PortFinder() = default;
    virtual std::vector<PortCandidate> Candidates() const = 0;
};

// Walks <sysRoot>/class/tty/*: a tty whose USB interface is number 00 and
// whose device carries one of the instruments' vendor/product ids becomes a
// candidate <devRoot>/<tty name>, ordered by the USB id table, then by name.
class SysfsPortFinder final : public PortFinder {
public:
    explicit SysfsPortFinder(QString sysRoot = QStringLiteral("/sys"),
                             QString devRoot = QStringLiteral("/dev"));
    std::vector<PortCandidate> Candidates() const override;

private:
    QString sysRoot_;
    QString devRoot_;
};

// One port named by the user (an instrument on another bridge, the
// simulator). Family 0 means "tell it from the identification reply"; such a
// port is opened at 115200 baud.
class FixedPortFinder final : public PortFinder {
public:
    FixedPortFinder(QString devicePath, int family);
    std::vector<PortCandidate> Candidates() const override;

private:
    PortCandidate candidate_;
};

// QUARIN_INSTRUMENT_PORT (and QUARIN_INSTRUMENT_FAMILY) from the environment
// when set, else the user's explicit port setting, else the sysfs scan.
std::unique_ptr<PortFinder> MakeConfiguredPortFinder();

}  // namespace quarin
