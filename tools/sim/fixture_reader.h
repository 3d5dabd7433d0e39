#pragma once

#include <QString>
#include <variant>

#include "instrument_memory.h"

namespace quarin::sim {

struct FixtureError {
    QString message;  // "file:line: what is wrong"
};

// Reads a memory fixture (format in README.md). The clock of the returned
// memory starts running at nowMs (monotonic milliseconds).
std::variant<InstrumentMemory, FixtureError> ReadFixture(const QString& path, qint64 nowMs);

}  // namespace quarin::sim
