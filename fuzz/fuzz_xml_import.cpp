// The whole import of an analyser's measurement file into a database: any
// file must store whole measurements or none, never a value row without its
// measurement, and a measurement only with a MID the sink reported.
#include <SQLiteCpp/Statement.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "db/connection.h"
#include "exchange/xml_measurement_import.h"
#include "fresh_database.h"
#include "scripted_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = quarin::fuzz::FreshDatabaseCopy();
    const QString file = path + QStringLiteral(".xmlfg");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    quarin::fuzz::FuzzSeams seams;
    {
        std::unique_ptr<quarin::db::Connection> database =
            quarin::db::Connection::Open(path, quarin::db::DatabaseKind::Main);
        quarin::records::DuplicateGate gate;
        const quarin::exchange::FileImportReport report = quarin::exchange::ImportXmlFile(
            file, *database, seams.services, gate, quarin::exchange::FileImportOptions());
        std::int64_t committed = 0;
        for (const quarin::records::SinkOutcome& outcome : report.stored)
            committed += outcome.committed ? 1 : 0;
        SQLite::Statement stored(database->Raw(), "SELECT COUNT(*) FROM \"messung\"");
        if (!stored.executeStep() || stored.getColumn(0).getInt64() != committed)
            __builtin_trap();
        SQLite::Statement orphans(database->Raw(),
                                  "SELECT COUNT(*) FROM \"messwert\" WHERE \"MID\" NOT IN "
                                  "(SELECT \"MID\" FROM \"messung\")");
        if (!orphans.executeStep() || orphans.getColumn(0).getInt64() != 0)
            __builtin_trap();
    }
    QFile::remove(path);
    return 0;
}
