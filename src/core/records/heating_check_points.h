#pragma once

namespace quarin::records {

// The scored part of a heating-check (`Hcheck`) row: the results of the eleven
// criteria, the two additional-point flags, and the points and sums derived
// from them. Field names are the table's.
struct HeatingCheckScore {
    // Measured results in %, one decimal as the instrument shows them.
    double resqa = 0, resof = 0, resvl = 0;
    // Choice results: index into each criterion's list of answers.
    int resbrennwert = 0, reskessldim = 0, reskesselregelung = 0, resphdrab = 0;
    int respumpe = 0, resrohrdaemm = 0, resheizventil = 0, resfussb = 0;
    bool zregelung = false, zheizventil = false;

    int pqa = 0, pof = 0, pvl = 0, pbrennwert = 0, pkesseldim = 0, pkesselregelung = 0;
    int phydrab = 0, ppumpe = 0, prohrdaemm = 0, pheizventil = 0, pfussb = 0;
    int psumme1 = 0, psumme2 = 0, psumme3 = 0, psumme = 0;

    bool operator==(const HeatingCheckScore&) const = default;
};

// Clamps every choice result to its list (stored back, so the row never holds
// an index past its answers), then derives the points and the group sums.
// The decoder and the measurement view both score through this one function;
// the instrument's own points never enter the sums.
void ComputeHeatingCheckPoints(HeatingCheckScore& score);

// Nearest integer, a half going to the even neighbour (7.5 → 8, 6.5 → 6), as
// the heating-check scoring rounds.
int RoundHalfEven(double value);

}  // namespace quarin::records
