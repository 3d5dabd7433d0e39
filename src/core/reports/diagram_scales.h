#pragma once

namespace quarin::reports {

// The value range of a diagram's y axis and the decimals of its labels.
struct DiagramScale {
    double bottom = 0;
    double top = 0;
    int decimals = 0;
    double step = 0;  // of the step scale; 0 for the band scales
};

// The step scale of "TDIAG" and "MDIAG": step s is the smallest 7.9 * 10^k
// not below `stepBase` that reaches max / 100; top is the first multiple of s
// at or above max, plus s; bottom lies one step below the first multiple
// under top that reaches min. Worked out directly, so a wide range costs no
// more than a narrow one.
DiagramScale StepScale(double min, double max, double stepBase);

// "T2DIAG": a narrow band around small pressures in bar, else a band in
// mbar that grows with the spread of the values.
DiagramScale TightnessScale(double min, double max);

// "PDIAG" (and "P2DIAG" of the first family): a band of 20, 200 or 1000
// round about the mean, doubled when the maximum would lie above it.
DiagramScale PressureBandScale(double min, double max);

}  // namespace quarin::reports
