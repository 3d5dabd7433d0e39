#include "link/instrument_family.h"

namespace quarin {
namespace {

struct FamilyRow {
    const char* modelName;
    int baudRate;
};

// Indexed by family number.
constexpr std::array<FamilyRow, kFamilyCount> kFamilies{{
    {"-", 9600},
    {"TD6", 115200},
    {"RQ110", 9600},
    {"TB2000", 115200},
    {"HW3000", 115200},
    {"HW8000", 115200},
    {"TC5200", 115200},
    {"HW3500", 115200},
}};

// Name markers of the instruments' identification replies, most specific
// first ("HW35" before "HW3"). The three instruments behind the shared USB id
// give its family 3; the type code rules refine it as for a scanned port.
struct NameMarker {
    const char* marker;
    int family;
};
constexpr std::array<NameMarker, 8> kNameMarkers{{
    {"RQ110", 2},
    {"TD6", 1},
    {"TD4", 1},
    {"TC", 6},
    {"HW35", 7},
    {"HW3", 3},
    {"HW8", 3},
    {"TB2", 3},
}};

}  // namespace

bool IsKnownFamily(int family) {
    return family >= 0 && family < kFamilyCount;
}

QString FamilyModelName(int family) {
    return QString::fromLatin1(kFamilies[IsKnownFamily(family) ? family : 0].modelName);
}

int FamilyBaudRate(int family) {
    return kFamilies[IsKnownFamily(family) ? family : 0].baudRate;
}

int FamilyFromDeviceName(QStringView reply) {
    for (const NameMarker& row : kNameMarkers) {
        if (reply.contains(QLatin1String(row.marker)))
            return row.family;
    }
    return 0;
}

}  // namespace quarin
