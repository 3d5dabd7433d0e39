#pragma once

#include <QStringView>

namespace quarin {

struct InstrumentState;

// Derives the type code from an "R001" reply and refines the family 3 of the
// shared USB id to 4 (HW3) or 5 (HW8). Tests run in table order and a later
// match wins; with no match the type code stays as it was.
void ApplyTypeCode(QStringView reply, InstrumentState& state);

// What an "R001" reply tells: the family when the port was named without
// one, the model name, the type code and the family refinement above.
void ApplyDeviceName(QStringView reply, InstrumentState& state);

}  // namespace quarin
