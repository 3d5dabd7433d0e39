/*
 * Formats a double with a fixed number of decimals by rounding its decimal digits as text, which
 * avoids the binary error of scaling and rounding the number. FormatFixedPoint does the work and
 * FormatFixed only swaps the point for a comma.
 */
#include "base/fixed_point.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quarin {

QString FormatFixedPoint(double value, int decimals) {
    if (!std::isfinite(value))
        return QStringLiteral("---");
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;

    // Shortest round-trip digits in scientific form: d.ddddde±x.
    char buffer[64];
    // The sign is left out here and put back at the end. 0.125 gives "1.25e-01", hence digits
    // "125" and pointPos 0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    std::string sci(buffer, result.ptr);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }
    // digits represent 0.d1d2d3... × 10^(exponent + 1)
    int pointPos = exponent + 1;  // number of digits before the decimal point
    // Leading zeros keep the place value: 0.05 has digits "5" and pointPos -1, which become "05"
    // and 0.
    if (pointPos < 0) {
        digits.insert(0, static_cast<size_t>(-pointPos), '0');
        pointPos = 0;
    }
    if (static_cast<int>(digits.size()) < pointPos)
        digits.append(pointPos - digits.size(), '0');
    std::string intPart = pointPos > 0 ? digits.substr(0, pointPos) : std::string("0");
    std::string fracPart = digits.substr(pointPos);
    // One digit beyond the wanted decimals must exist, because it decides the rounding.
    if (static_cast<int>(fracPart.size()) < decimals + 1)
        fracPart.append(decimals + 1 - fracPart.size(), '0');

    const bool roundUp = fracPart[decimals] >= '5';
    std::string kept = intPart + fracPart.substr(0, decimals);
    // Carries through the nines: 9.996 with two decimals keeps "999", which turns into "000" and
    // then "1000".
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0) {
            kept.insert(0, 1, '1');
        }
    }
    // Counted from the right because a carry may have added a digit; "1000" splits into "10" and
    // "00".
    const int intLength = static_cast<int>(kept.size()) - decimals;
    std::string integer = kept.substr(0, intLength);
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    std::string fraction = kept.substr(intLength);

    // Tested after rounding, so -0.004 with two decimals gives "0.00".
    const bool isZero = integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !isZero) ? "-" : "";
    out += integer;
    if (decimals > 0)
        out += "." + fraction;
    return QString::fromLatin1(out.c_str());
}

QString FormatFixed(double value, int decimals) {
    QString text = FormatFixedPoint(value, decimals);
    text.replace(u'.', u',');
    return text;
}

}  // namespace quarin
