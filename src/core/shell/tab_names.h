#pragma once

#include <QString>
#include <QStringList>

namespace quarin {

// Workspace tab sheets are named "T" and a number of at least two digits.
// The new sheet takes the largest number in use plus one ("T01" for the
// first), reading every digit after the "T", so numbering goes on past 99.
QString NextTabName(const QStringList& existingNames);

}  // namespace quarin
