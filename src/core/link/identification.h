#pragma once

namespace quarin {

class InstrumentLink;

// The identification run: which instrument is connected, its serial number,
// firmware, data format, memory counts and clock, into the link's state and
// display. Clears LinkError first; closes the port at the end when
// `closeAfter` is set. A failure shows "@KOMMUNIKATIONSFEHLER" once and sets
// CommFailed. Returns true when the run came to its end.
bool IdentifyInstrument(InstrumentLink& link, bool closeAfter);

// The "Info" button: result lines cleared, then IdentifyInstrument(true).
bool RunInfo(InstrumentLink& link);

}  // namespace quarin
