/*
 * Computes the points of a heating check in place: ComputeHeatingCheckPoints reads the results and
 * findings of the score and fills in the points and sums. Three measured results are scaled and
 * rounded, the choices are looked up by index, and the sums come last because they build on both.
 */
#include "records/heating_check_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace quarin::records {

namespace {

// Points per answer index of each choice criterion; the list length is also
// the criterion's range of valid indexes.
constexpr std::array<int, 3> kBrennwertPoints{0, 5, 0};
constexpr std::array<int, 3> kKesseldimPoints{0, 5, 0};
constexpr std::array<int, 6> kKesselregelungPoints{0, 10, 7, 5, 2, 0};
constexpr std::array<int, 4> kHydrabPoints{0, 7, 3, 0};
constexpr std::array<int, 5> kPumpePoints{0, 10, 5, 5, 0};
constexpr std::array<int, 4> kRohrdaemmPoints{0, 20, 10, 0};
constexpr std::array<int, 6> kHeizventilPoints{0, 15, 10, 6, 2, 0};
constexpr std::array<int, 4> kFussbPoints{0, 15, 3, 0};

// The one bonus the instrument grants for an additional finding.
constexpr int kAdditionalPoint = 2;

template <std::size_t N>
int ChoicePoints(int& index, const std::array<int, N>& table) {
    // The reference writes the clamped index back into the score, so an out-of-range answer is
    // changed there too: 9 for Brennwert becomes 2.
    index = std::clamp(index, 0, static_cast<int>(N) - 1);
    return table[static_cast<std::size_t>(index)];
}

// A result of 1 or less earns nothing. For `resqa` 10 the sum is (10 - 1) / 9 * 12 = 12 points,
// and 15 is the cap.
int ScaledPoints(double result, double divisor, double scale, int maximum) {
    return std::clamp(RoundHalfEven((result - 1.0) / divisor * scale), 0, maximum);
}

}  // namespace

int RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        // Infinity also ends here, so it earns 0 points and not the maximum.
        return 0;
    }
    // Results are small percentages; anything that would not fit an int is
    // clamped by the caller's range anyway.
    value = std::clamp(value, -1.0e9, 1.0e9);
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto whole = static_cast<long long>(floor);
    // An exact half goes to the even neighbour: 2.5 stays 2, 3.5 becomes 4, and -2.5, with floor
    // -3, becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && (whole % 2 != 0))) {
        ++whole;
    }
    return static_cast<int>(whole);
}

void ComputeHeatingCheckPoints(HeatingCheckScore& s) {
    s.pqa = ScaledPoints(s.resqa, 9.0, 12.0, 15);
    s.pof = ScaledPoints(s.resof, 3.0, 8.0, 8);
    s.pvl = ScaledPoints(s.resvl, 3.5, 5.0, 5);

    s.pbrennwert = ChoicePoints(s.resbrennwert, kBrennwertPoints);
    s.pkesseldim = ChoicePoints(s.reskessldim, kKesseldimPoints);
    // The bonus cannot lift the criterion above its best answer: 7 + 2 gives 9, but 10 + 2 stays
    // 10.
    s.pkesselregelung = std::clamp(ChoicePoints(s.reskesselregelung, kKesselregelungPoints) +
                                       (s.zregelung ? kAdditionalPoint : 0),
                                   0, 10);
    s.phydrab = ChoicePoints(s.resphdrab, kHydrabPoints);
    s.ppumpe = ChoicePoints(s.respumpe, kPumpePoints);
    s.prohrdaemm = ChoicePoints(s.resrohrdaemm, kRohrdaemmPoints);
    s.pheizventil = std::clamp(
        ChoicePoints(s.resheizventil, kHeizventilPoints) + (s.zheizventil ? kAdditionalPoint : 0),
        0, 15);
    s.pfussb = ChoicePoints(s.resfussb, kFussbPoints);

    s.psumme1 = s.pof + s.pvl + s.pqa + s.pbrennwert + s.pkesselregelung + s.pkesseldim;
    s.psumme2 = s.phydrab + s.ppumpe + s.prohrdaemm;
    // Both criteria share one limit of 15, so 15 + 15 still counts as 15. With at most 48 and 37
    // in the other two sums, the total reaches exactly 100.
    s.psumme3 = std::min(s.pheizventil + s.pfussb, 15);
    s.psumme = std::min(s.psumme1 + s.psumme2 + s.psumme3, 100);
}

}  // namespace quarin::records
