#pragma once

#include <algorithm>
#include <cmath>

namespace quarin::reports {

// Millimetres to device pixels for drawing. Page files come from outside, so
// any double may arrive here: values are kept inside a range the painter
// handles and NaN draws at 0, instead of overflowing an integer conversion.
class DeviceUnits {
public:
    explicit DeviceUnits(double pixelsPerMm) : s_(pixelsPerMm) {}

    double PerMm() const { return s_; }
    double Exact(double mm) const { return Clamp(mm * s_); }
    int Rounded(double mm) const { return static_cast<int>(std::lround(Exact(mm))); }
    int Truncated(double mm) const { return static_cast<int>(Exact(mm)); }

private:
    static double Clamp(double v) {
        if (std::isnan(v))
            return 0;
        return std::clamp(v, -kLimit, kLimit);
    }
    static constexpr double kLimit = 1.0e6;
    double s_;
};

}  // namespace quarin::reports
