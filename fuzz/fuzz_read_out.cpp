// The whole read-out over a scripted port into a fresh main database:
// identification, format, fuels, header, inspectors, checklists, customers,
// records and their blocks. The first byte picks the family the port
// announces, the second the read-out's settings; the rest is the script of
// replies, one per command line, each up to its CR. Whatever the script, the
// read-out ends, and every value row belongs to a stored measurement.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "base/translator.h"
#include "db/connection.h"
#include "fresh_database.h"
#include "link/read_out.h"
#include "scripted_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    quarin::fuzz::FuzzSeams seams;
    quarin::fuzz::FreshDatabase fresh;
    const QByteArray script(reinterpret_cast<const char*>(data + 2),
                            static_cast<qsizetype>(size - 2));
    quarin::InstrumentLink link(seams.services, std::make_unique<quarin::fuzz::FuzzPort>(script),
                                std::make_unique<quarin::fuzz::OnePort>(data[0] % 8), seams.pump);
    quarin::ReadOutOptions options;
    options.takeCustomerAddress = (data[1] & 1) != 0;
    options.customerNumbersNumeric = (data[1] & 2) != 0;
    options.reimportExisting = (data[1] & 4) != 0;
    const quarin::ReadOutResult result = quarin::ReadOut(link, fresh.Connection(), options);
    if (result.imported < 0 || result.imported > result.measurementCount)
        __builtin_trap();
    quarin::fuzz::TrapUnlessWholeMeasurements(fresh.Connection(), result.imported);
    return 0;
}
