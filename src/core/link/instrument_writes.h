#pragma once

#include <QDateTime>
#include <cstdint>
#include <vector>

namespace quarin {

class InstrumentLink;

namespace db {
class Connection;
}

struct WriteResult {
    int sent = 0;           // installations or inspectors the instrument took
    bool complete = false;  // everything asked for was sent and taken
};

// Sends the installations with these `AID`s, with their customers, into the
// instrument's customer memory in the order given, after asking whether the
// instrument's customers are cleared first. The record layout is the one the
// instrument reports inside this operation. Installation numbers the
// instrument cannot hold (above 99 in the one-line layout) are not sent: the
// user is told before anything is written. The instrument's counts are read
// again afterwards.
WriteResult SendInstallations(InstrumentLink& link, db::Connection& mainDatabase,
                              const std::vector<std::int64_t>& installationIds);

// Replaces the instrument's inspectors by the `Pruefer` rows with these row
// ids, in the order given, after asking when the instrument holds some.
WriteResult SendInspectors(InstrumentLink& link, db::Connection& mainDatabase,
                           const std::vector<std::int64_t>& inspectorRowIds);

// Clears the instrument's measurement memory after asking. True only when the
// instrument then reports no measurements.
bool ClearMeasurementMemory(InstrumentLink& link);

// Sets the instrument's clock to `now` (years 2000 to 2099) and reads it back.
bool SetInstrumentClock(InstrumentLink& link, const QDateTime& now);

// The "W148" command for `when`: two-digit year, month, day, hour, minute,
// second. Empty for a time the instrument cannot hold.
QString ClockCommand(const QDateTime& when);

}  // namespace quarin
