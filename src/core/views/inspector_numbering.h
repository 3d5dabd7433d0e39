#pragma once

#include <QString>
#include <QStringList>

namespace quarin::views {

// The number "NEU" gives a new inspector: one after the highest number in use
// (read leniently, so "A12" counts as 12), written with at least three
// digits (001, 010, 1000). A number that would not fit the field's width
// would be cut into one that may exist already, so the lowest free number is
// taken instead.
QString NextInspectorNumber(const QStringList& numbersInUse, int fieldWidth);

}  // namespace quarin::views
