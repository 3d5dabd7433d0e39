#pragma once

#include <QCommandLineParser>
#include <QTextStream>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "db/connection.h"
#include "link/instrument_link.h"

// What the commands that write to the instrument share: the numbers given on
// the command line and the dialog's result lines printed at the end (the
// writable main database comes from the command base).
namespace quarin::cli {

// The positional arguments as positive whole numbers, nothing after a usage
// message when one is not.
std::optional<std::vector<std::int64_t>> PositiveNumbers(const QStringList& arguments,
                                                         QTextStream& err);

// The result lines and counts the instrument dialog would show.
void PrintInstrumentResult(const InstrumentLink& link, QTextStream& out);

}  // namespace quarin::cli
