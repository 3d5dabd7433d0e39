/*
 * Compares two version strings number by number. VersionParts cuts each string into its runs of
 * digits, and CompareVersions walks both lists to the end of the longer one. ComparePart decides
 * each pair, and the first pair that differs settles the result.
 */
#include "devcfg/version_compare.h"

#include <algorithm>
#include <vector>

namespace quarin::devcfg {
namespace {

// Each part as its digits without leading zeros, so parts of any length
// compare without overflow: longer is larger, equal length compares as text.
std::vector<QString> VersionParts(const QString& version) {
    std::vector<QString> parts;
    QString digits;
    bool inPart = false;
    // Runs at each separator and once at the end; without inPart, "1..9" would gain an empty part
    // in the middle.
    const auto flush = [&] {
        if (!inPart)
            return;
        int first = 0;
        // Stops before the last digit, so "000" becomes "0" and not an empty text, while "025"
        // becomes "25".
        while (first < digits.size() - 1 && digits.at(first) == u'0')
            ++first;
        parts.push_back(digits.mid(first));
        digits.clear();
        inPart = false;
    };
    for (const QChar c : version) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
            inPart = true;
        } else {
            flush();
        }
    }
    flush();
    return parts;
}

int ComparePart(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

int CompareVersions(const QString& a, const QString& b) {
    const std::vector<QString> left = VersionParts(a);
    const std::vector<QString> right = VersionParts(b);
    const std::size_t count = std::max(left.size(), right.size());
    const QString zero = QStringLiteral("0");
    for (std::size_t i = 0; i < count; ++i) {
        const QString& l = i < left.size() ? left[i] : zero;
        const QString& r = i < right.size() ? right[i] : zero;
        if (const int order = ComparePart(l, r); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

}  // namespace quarin::devcfg
