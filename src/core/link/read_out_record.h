#pragma once

#include <QByteArray>
#include <functional>

#include "link/read_out_session.h"

namespace quarin {

class InstrumentLink;
struct ReadOutLine;

namespace db {
class Connection;
}

enum class RecordOutcome {
    Stored,     // handed to the sink; `line.ticket` tells which it is
    NotStored,  // skipped: already present, unknown kind, no record marker
    BrokenOff,  // the link failed part-way: nothing of it is kept
};

// Takes one "R302" reply (by value: the link's reply buffer changes with
// every exchange the record causes): header split, customer, Messnr,
// duplicate check, decoding; the whole measurement goes to the sink as one
// unit.
RecordOutcome ImportMeasurementRecord(InstrumentLink& link, records::MeasurementSink& sink,
                                      const ReadOutOptions& options, ReadOutState& state,
                                      records::DuplicateGate& gate, QByteArray reply,
                                      ReadOutLine& line);

}  // namespace quarin
