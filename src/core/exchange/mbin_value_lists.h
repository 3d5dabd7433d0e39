#pragma once

namespace quarin::records {
class ValueWriter;
}

namespace quarin::exchange {

class MBin2;

// Writes the value rows of one cloud measurement from its loaded values
// section: the kind's key list (records/value_keys) and, for the pressure,
// underpressure and checklist kinds, the rows whose number depends on counts
// in the file. A kind without a list gets no rows. Returns the measurement's
// name when the list gives one (a checklist's title), else empty.
QString WriteMBinValues(int kind, int version, MBin2& reader, records::ValueWriter& writer);

}  // namespace quarin::exchange
