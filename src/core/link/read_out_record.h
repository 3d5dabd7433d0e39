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
    Stored,
    NotStored,  // skipped: already present, unknown kind, no record marker
    BrokenOff,  // the link failed part-way: nothing of it is kept
};

// Stores one "R302" reply (taken by value: the link's reply buffer changes
// with every exchange the record causes): header split, customer, Messnr, duplicate check,
// `messung` and `messwert` rows, installation link, all as one unit.
RecordOutcome ImportMeasurementRecord(InstrumentLink& link, db::Connection& database,
                                      const ReadOutOptions& options, ReadOutState& state,
                                      records::DuplicateGate& gate, QByteArray reply,
                                      ReadOutLine& line);

}  // namespace quarin
