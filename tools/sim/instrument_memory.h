#pragma once

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace quarin::sim {

// One stored customer as the instrument keeps it: the data of each written
// part without its five-character prefix. Instruments with the extended
// format keep four parts, the older format one line of 42 characters.
struct StoredCustomer {
    std::vector<QByteArray> parts;
};

struct StoredMeasurement {
    QByteArray record;                 // the reply to "R302", exactly as sent
    std::map<int, QByteArray> blocks;  // data blocks ("R305") by block number
};

struct ChecklistLine {
    int answerType = 0;
    QByteArray text1;  // always 28 characters
    QByteArray text2;  // always 28 characters
};

// Directory and numbered lines, the way the instrument keeps its checklists:
// titles first, then the items of list 1, list 2, ... without gaps.
struct ChecklistStore {
    int listCount = 0;
    int totalLines = 0;
    std::array<int, 8> itemCounts{};
    std::vector<ChecklistLine> lines;
};

// The instrument clock runs from the moment it was last set.
struct InstrumentClock {
    QDateTime setTo;     // UTC used as a plain calendar time
    qint64 setAtMs = 0;  // monotonic milliseconds when it was set
    bool frozen = false;
};

struct InstrumentMemory {
    int family = 0;
    QByteArray name;                       // "R001"
    QByteArray firmware;                   // "R002"
    QByteArray hardware;                   // "R003": "9" marks a printer with five footer lines
    QByteArray serial;                     // "R004"
    bool extended = true;                  // families 0-2: answers "W3071" with "OK"
    bool longInstallationNumbers = false;  // "R301" columns 21-22
    int furtherCount = 0;                  // "R301" columns 11-15
    int baseBaud = 9600;

    InstrumentClock clock;

    std::vector<QByteArray> fuels;         // "R401" replies, fuel 1 first
    std::optional<QByteArray> fuelHeader;  // "R402" reply when not derived

    std::vector<StoredCustomer> customers;
    std::vector<QByteArray> inspectors;  // 112 characters each, as "R306" answers
    std::vector<StoredMeasurement> measurements;
    ChecklistStore checklists;

    std::array<QByteArray, 10> footer;

    QByteArray guardW301 = "271828";
    QByteArray guardW911 = "314159";
    QByteArray confirmW135 = "16180";

    // Flash written through loader frames: 512-byte blocks by block number.
    std::map<int, QByteArray> flash;

    int FooterCapacity() const { return hardware == "9" ? 5 : 10; }
    // Data of the customer replies starts at column 7 on the older families.
    int CustomerPrefixWidth() const { return family <= 2 ? 6 : 5; }
    bool UsesExtendedFormat() const { return family >= 3 || extended; }
};

}  // namespace quarin::sim
