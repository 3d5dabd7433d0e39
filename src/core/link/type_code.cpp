#include "link/type_code.h"

#include <array>

#include "link/instrument_family.h"
#include "link/instrument_state.h"

namespace quarin {
namespace {

// One test of the "R001" reply. `onlyFamily` 0 means any family; a row with an
// empty marker matches on the family alone.
struct TypeCodeRule {
    const char* marker;
    int onlyFamily;
    const char* typeCode;
    int newFamily;  // 0 = no change
};

// In this order; a later match overrides an earlier one. "TD4" instruments
// share the TD6 record formats and so its code.
constexpr std::array<TypeCodeRule, 8> kTypeCodeRules{{
    {"RQ110", 0, "RQ110", 0},
    {"TD6", 0, "TD6", 0},
    {"TD4", 0, "TD6", 0},
    {"TC", 0, "TC", 0},
    {"HW35", 0, "HW35", 0},
    {"", 3, "TB2", 0},
    {"HW3", 3, "HW3", 4},
    {"HW8", 3, "HW8", 5},
}};

}  // namespace

void ApplyTypeCode(QStringView reply, InstrumentState& state) {
    // Each test sees the family as the rules before it left it, so a reply
    // naming both HW3 and HW8 stays an HW3.
    for (const TypeCodeRule& rule : kTypeCodeRules) {
        if (rule.onlyFamily != 0 && state.Family != rule.onlyFamily)
            continue;
        if (rule.marker[0] != '\0' && !reply.contains(QLatin1String(rule.marker)))
            continue;
        state.TypeCode = QString::fromLatin1(rule.typeCode);
        if (rule.newFamily != 0)
            state.Family = rule.newFamily;
    }
}

void ApplyDeviceName(QStringView reply, InstrumentState& state) {
    // An explicitly named port without a family learns it from the reply.
    if (state.Family == 0) {
        state.Family = FamilyFromDeviceName(reply);
        state.ModelName = FamilyModelName(state.Family);
    }
    ApplyTypeCode(reply, state);
}

}  // namespace quarin
