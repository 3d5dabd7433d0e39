// The whole import of an analyser's measurement file into a database: any
// file must store whole measurements or none, never a value row without its
// measurement, and a measurement only with a MID the sink reported.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "db/connection.h"
#include "exchange/xml_measurement_import.h"
#include "fresh_database.h"
#include "scripted_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarin::fuzz::FuzzSeams seams;
    quarin::fuzz::FreshDatabase fresh;
    const QString file = fresh.Path() + QStringLiteral(".xmlfg");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    quarin::records::DuplicateGate gate;
    const quarin::exchange::FileImportReport report = quarin::exchange::ImportXmlFile(
        file, fresh.Connection(), seams.services, gate, quarin::exchange::FileImportOptions());
    quarin::fuzz::TrapUnlessWholeMeasurements(fresh.Connection(),
                                              quarin::fuzz::CommittedCount(report.stored));
    return 0;
}
