/*
 * Finds the number for a new sheet; names without a leading "T" are skipped, so "T01", "T07" and
 * "Notes" give "T08".
 */
#include "shell/tab_names.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace quarin {

QString NextTabName(const QStringList& existingNames) {
    std::int64_t largest = 0;
    for (const QString& name : existingNames) {
        if (!name.startsWith(u'T'))
            continue;
        largest = std::max(largest, ParseIntLenient(QStringView(name).mid(1)));
    }
    return QStringLiteral("T") + ZeroPad(largest + 1, 2);
}

}  // namespace quarin
