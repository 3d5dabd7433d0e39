#pragma once

#include <QtGlobal>

namespace quarin::sim {

// How long the pseudo-terminal takes to carry bytes from one side to the
// other and wake the reader: half the median of many one-byte round trips
// over a pair of its own, so it measures this machine as it is loaded now.
// A real UART has no such step; the line loop takes it off its pacing.
// 0 when no pair could be opened.
qint64 MeasurePtyHandoverNs();

}  // namespace quarin::sim
