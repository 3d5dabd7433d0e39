/*
 * Chooses the bottom, top and label decimals of a y axis from the smallest and largest value to be
 * plotted. The three scales are independent pure functions, and the rounding puts the limits on
 * readable or step-aligned values.
 */
#include "reports/diagram_scales.h"

#include <algorithm>
#include <cmath>

namespace quarin::reports {
namespace {

// Slack for the float error of a quotient that should be whole.
constexpr double kSlack = 1e-9;

int LabelDecimals(double top) {
    if (top <= 99.99)
        return 2;
    if (top <= 999.9)
        return 1;
    return 0;
}

}  // namespace

DiagramScale StepScale(double min, double max, double stepBase) {
    const double target = max / 100;
    double step = stepBase;
    if (target > stepBase) {
        // With stepBase 0.79 and max 500 the target is 5 and the exponent 1, so the step is 7.9; a
        // min of 0 then gives top 513.5 and bottom -7.9.
        step = stepBase * std::pow(10.0, std::ceil(std::log10(target / stepBase) - kSlack));
        if (step < target)
            step *= 10;
    }
    const double multiples = std::max(1.0, std::ceil(max / step - kSlack));
    const double top = multiples * step + step;
    const double stepsDown = std::max(0.0, std::ceil((top - min) / step - kSlack));
    const double bottom = top - stepsDown * step - step;
    return {bottom, top, LabelDecimals(top), step};
}

DiagramScale TightnessScale(double min, double max) {
    if (max < 10) {
        const double bottom = std::round(((min + max) / 2 - 0.2) * 10) / 10;
        return {bottom, bottom + 0.4, 2};
    }
    if (max - min < 10) {
        const double bottom = std::round(min - (10 - (max - min)) / 2);
        return {bottom, bottom + 10, 0};
    }
    // For 100 to 140 the band is 70 and the bottom 90, so the axis ends at 160.
    const double band = std::round(1.5 * (max - min) / 10) * 10 + 10;
    const double bottom = std::max(0.0, std::round(((max + min) / 2 - band / 4) / 10) * 10 - 10);
    return {bottom, bottom + band, 0};
}

DiagramScale PressureBandScale(double min, double max) {
    const double span = std::max(max - min, max / 10);
    double band = 1000;
    if (span < 20)
        band = 20;
    else if (span < 200)
        band = 200;
    const double bottom = std::max(0.0, 10 * std::round(((max + min) / 2 - band / 2 - 10) / 10));
    double top = bottom + band;
    // For 0 to 1500 the bottom is 240 and a single band ends at 1240, so the top becomes 2240.
    if (top < max)
        top = bottom + 2 * band;
    return {bottom, top, 0};
}

}  // namespace quarin::reports
