/*
 * Works out the number for a new inspector from the numbers in use, preferring one above the
 * highest and falling back to the lowest gap.
 */
#include "views/inspector_numbering.h"

#include <algorithm>
#include <set>

#include "base/text_helpers.h"

namespace quarin::views {

QString NextInspectorNumber(const QStringList& numbersInUse, int fieldWidth) {
    // Starting at 0 makes an empty list give "001".
    std::int64_t highest = 0;
    std::set<std::int64_t> used;
    for (const QString& number : numbersInUse) {
        const std::int64_t n = ParseIntLenient(number);
        used.insert(n);
        highest = std::max(highest, n);
    }
    const QString next = ZeroPad(highest + 1, 3);
    if (highest < INT64_MAX && next.size() <= fieldWidth)
        return next;
    // With 001, 002 and 999 in use and a width of 3, "1000" does not fit, so the search from 1
    // ends at "003".
    std::int64_t free = 1;
    while (used.count(free) != 0)
        ++free;
    return ZeroPad(free, 3);
}

}  // namespace quarin::views
