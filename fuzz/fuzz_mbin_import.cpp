// The cloud file reader and the whole cloud import into a database. The
// first byte chooses the variant: even a ".mbin" single file, odd a
// container (the rest is the plain container; it is scrambled with the
// default tables before it is written, so the fuzzer works on the layout).
// Any input must store whole measurements or none, never a value row
// without its measurement, and never write a picture outside the pictures
// folder.
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "db/connection.h"
#include "exchange/mbin_import.h"
#include "exchange/mbin_reader.h"
#include "exchange/mbin_scramble.h"
#include "fresh_database.h"
#include "scripted_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static QTemporaryDir folder;
    const bool container = (data[0] & 1) != 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (container)
        quarin::exchange::Scramble(bytes, quarin::exchange::DefaultScrambleTables());
    const QString file =
        folder.filePath(container ? QStringLiteral("in.cloud") : QStringLiteral("in.mBin"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        out.write(bytes);
    }

    // The reader alone, every operation in turn. Only a file whose first
    // measurement can be selected goes on into a database: the others stop
    // the import before it touches one, and the database work is what makes
    // a run slow.
    bool selectable = false;
    {
        quarin::exchange::MBin2 reader;
        reader.SetFileName(file);
        reader.OpenFile();
        for (int j = 0; j < reader.MeasurementCount() && j < 8 && reader.ErrorCode() == 0; ++j) {
            reader.SelectMeasurement(j);
            selectable = selectable || reader.ErrorCode() == 0;
            for (int s = 1; s <= 4; ++s) {
                reader.LoadSection(static_cast<quarin::exchange::MBinSection>(s));
                reader.LookupKey(u"MID");
            }
            for (int n = 0; n < 4; ++n)
                reader.Picture(n);
        }
        reader.Close();
    }
    if (!selectable)
        return 0;

    const QString path = quarin::fuzz::FreshDatabaseCopy();
    const QString pictures = folder.filePath(QStringLiteral("pics"));
    QDir(pictures).removeRecursively();
    quarin::fuzz::FuzzSeams seams;
    {
        std::unique_ptr<quarin::db::Connection> database =
            quarin::db::Connection::Open(path, quarin::db::DatabaseKind::Main);
        quarin::records::DuplicateGate gate;
        quarin::exchange::FileImportOptions options;
        options.picturesFolder = pictures;
        const quarin::exchange::FileImportReport report =
            quarin::exchange::ImportMBinFiles({file}, *database, seams.services, gate, options);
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
        // Pictures only as plain files right in the pictures folder.
        const QFileInfoList written = QDir(pictures).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& info : written) {
            if (!info.isFile() || !info.fileName().endsWith(QStringLiteral(".jpg")))
                __builtin_trap();
        }
        if (committed == 0 && !written.isEmpty())
            __builtin_trap();
    }
    QFile::remove(path);
    return 0;
}
