#pragma once

#include <QString>

namespace quarin::devcfg {

// Program versions such as "1.9,025" compared as numbers part by part: any
// run of digits is one part, everything else separates parts, and a missing
// part counts as 0. So "1.10,000" is newer than "1.9,030", which a plain
// text comparison gets wrong. Negative when `a` is older than `b`, 0 when
// equal, positive when newer.
int CompareVersions(const QString& a, const QString& b);

inline bool IsNewerVersion(const QString& published, const QString& current) {
    return CompareVersions(published, current) > 0;
}

}  // namespace quarin::devcfg
