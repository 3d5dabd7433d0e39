#pragma once

#include <QString>
#include <QStringView>
#include <array>

namespace quarin {

// The instrument families, as port discovery and identification know them.
// 0 means "none connected"; 4 and 5 share the USB id of 3 and are only told
// apart by the identification reply.
enum class InstrumentFamily : int {
    None = 0,
    TD6 = 1,
    RQ110 = 2,
    TB2000 = 3,
    HW3000 = 4,
    HW8000 = 5,
    TC5200 = 6,
    HW3500 = 7,
};

inline constexpr int kFamilyCount = 8;

// Model name shown while a port of the family is open ("-" for none).
QString FamilyModelName(int family);
// The line speed a family's port is opened with.
int FamilyBaudRate(int family);
// Whether `family` is one of 0..7.
bool IsKnownFamily(int family);

// One row of the USB id table: the bridge chip ids an instrument family
// shows on the bus, in the order discovery tries them.
struct UsbInstrumentId {
    const char* vendorId;   // four upper-case hex digits
    const char* productId;  // four upper-case hex digits
    int family;
};

inline constexpr std::array<UsbInstrumentId, 6> kUsbInstrumentIds{{
    {"10C4", "830F", 2},
    {"10C4", "830E", 1},
    {"10C4", "8310", 3},
    {"04D8", "E8B2", 6},
    {"0891", "ABE2", 6},
    {"0891", "ABE1", 7},
}};

// For a port named by the user without a family: the family an identification
// reply stands for, 0 when the name says nothing. Real instruments on their
// own USB ids never need this.
int FamilyFromDeviceName(QStringView reply);

}  // namespace quarin
