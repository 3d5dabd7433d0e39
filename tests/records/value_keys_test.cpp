/*
 * Checks at which number a value key is stored for a given measurement kind. The same key can have
 * different numbers in different kinds, or none at all, so each case names kind, key and expected
 * number. A second test checks the length of the longest composed list, which single lookups would
 * not show.
 */
#include <gtest/gtest.h>

#include "records/value_keys.h"

namespace quarin::records {
namespace {

// A missing nr means that the kind has no slot for this key, or that the kind has no list.
struct KeyCase {
    int kind;
    const char* key;
    std::optional<int> nr;
};

class ValueKeysTest : public testing::TestWithParam<KeyCase> {};

// The comparison covers both outcomes, as an empty optional equals std::nullopt and never a
// number.
TEST_P(ValueKeysTest, FindsTheSlotOfAKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(ValueKeyNumber(c.kind, QString::fromLatin1(c.key)), c.nr);
}

// FG_FUEL alone sits at 3, 2 or 1 in kinds 402, 403 and 303. In the two-stage kind 421 the second
// stage lies 60 above the first: FG_TVL_M1 at 4 and FG_TVL_M2 at 64, FG_PR_M1 at 44 and FG_PR_M2
// at 104. In kind 423 two keys, FG_PZ and FG_PR, share slot 20. The checklist keys end at CL_20,
// so CL_21 has no slot.
INSTANTIATE_TEST_SUITE_P(
    Lists, ValueKeysTest,
    testing::Values(
        KeyCase{402, "FG_FUEL", 3}, KeyCase{402, "FG_PR", 44}, KeyCase{402, "FG_U_qA", 48},
        KeyCase{402, "FG_O2BEZ", std::nullopt}, KeyCase{302, "FG_VGI", 46},
        KeyCase{422, "FG_O2BEZ", 21}, KeyCase{422, "FG_RZ1", 22}, KeyCase{422, "FG_VOK", 45},
        KeyCase{422, "FG_VGI", std::nullopt}, KeyCase{421, "FG_FUEL", 3},
        KeyCase{421, "FG_TVL_M1", 4}, KeyCase{421, "FG_PR_M1", 44}, KeyCase{421, "FG_VOK", 45},
        KeyCase{421, "FG_TVL_M2", 64}, KeyCase{421, "FG_NO_MGB_M2", 72},
        KeyCase{421, "FG_NOX_MGB_M2", std::nullopt}, KeyCase{421, "FG_NOX_MGB_M1", 12},
        KeyCase{421, "FG_PR_M2", 104}, KeyCase{421, "FG_VOK_M2", std::nullopt},
        KeyCase{423, "FG_PZ", 20}, KeyCase{423, "FG_PR", 20}, KeyCase{423, "FG_U_NOX_MGB_1", 32},
        KeyCase{403, "FG_FUEL", 2}, KeyCase{403, "FG_LAMBDA_M3", 44}, KeyCase{403, "FG_CO2_M2", 32},
        KeyCase{403, "FG_DF", 61}, KeyCase{303, "FG_FUEL", 1}, KeyCase{303, "FG_TG_M1", 15},
        KeyCase{303, "FG_NO", std::nullopt}, KeyCase{404, "FG_CO_0_P", 10},
        KeyCase{404, "FG_O2BEZ", 32}, KeyCase{401, "FG_CO", std::nullopt},
        // The smaller kinds.
        KeyCase{120, "VI_COMM2", 3}, KeyCase{20, "VI_RATE", std::nullopt},
        KeyCase{218, "IP_TEX", 1}, KeyCase{618, "IP_RES", 4}, KeyCase{9, "IP_RES", std::nullopt},
        KeyCase{310, "FG_COA", 1}, KeyCase{610, "FG_COA", 1}, KeyCase{415, "FG_QA_Pt", 3},
        KeyCase{415, "FG_MANU", 10}, KeyCase{414, "CL_01", 1}, KeyCase{614, "CL_20", 20},
        KeyCase{214, "CL_21", std::nullopt}, KeyCase{414, "CL_TITLE", std::nullopt},
        KeyCase{602, "FG_PR", 16}, KeyCase{602, "FG_U_qA", 31}, KeyCase{602, "FG_CO_MGB", 10},
        KeyCase{603, "FG_DF", 7}, KeyCase{603, "FG_NOx_O2_3", 27}, KeyCase{603, "FG_TG_M2", 44},
        KeyCase{603, "FG_NOX_M3", 66}, KeyCase{603, "FG_MESST3", 72},
        KeyCase{603, "FG_O2VL", std::nullopt}, KeyCase{604, "FG_NO_O2_0", 26},
        KeyCase{604, "FG_ET", 31}, KeyCase{604, "FG_U_qA", std::nullopt},
        KeyCase{2, "FG_O2", std::nullopt}));

// The sum is 64. The visual inspection counts once because it belongs to the whole measurement,
// which is also why FG_VOK_M2 has no number above.
TEST(ValueKeysListTest, TwoStageListHasBothStagesAndTheVisualInspection) {
    const std::vector<ValueKey>& keys = ValueKeys(421);
    // Fuel, 31 stage keys twice (402's numbers 4..44), the visual inspection.
    EXPECT_EQ(keys.size(), 1u + 31u + 1u + 31u);
}

}  // namespace
}  // namespace quarin::records
