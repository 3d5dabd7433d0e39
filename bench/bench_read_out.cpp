// A whole read-out of an HW8 instrument holding 200 flue-gas measurements
// (the kinds of the read-out fixture, with their data blocks) at 115200 baud
// against quarin-sim, into a new main database, against the time the bytes
// of every exchange need on a real line (10 bits per byte each way). The
// ratio shows what the link, the decoders and the database commits add to
// the wire; the target is 1.05 at most. The database is a file on disk (the
// folder of QUARIN_BENCH_DIR, else the build folder, never a memory-backed
// temp folder) with the engine's full durability: every measurement is a
// committed transaction synced to the disk.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include <SQLiteCpp/Statement.h>
#include "base/text_helpers.h"
#include "bench_main.h"

#include "../tools/sim/transcript_columns.h"
#include "db/connection.h"
#include "link/read_out.h"
#include "sim_process.h"

namespace {

constexpr int kMeasurements = 200;
constexpr int kBaud = 115200;

// The read-out fixture's instrument and customers, and its measurements
// repeated to 200: each copy at its own minute, its blocks moved to their own
// numbers (block numbers are one space for the whole memory).
bool WriteFixture(const QString& path) {
    QFile base(quarin::bench::SimFixture(QStringLiteral("hw8_readout.sim")));
    if (!base.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(base.readAll());
    const qsizetype first = text.indexOf(QStringLiteral("[measurement]"));
    QString out = text.left(first);
    const QStringList sections =
        text.mid(first).split(QStringLiteral("[measurement]"), Qt::SkipEmptyParts);
    const QRegularExpression blockLine(QStringLiteral("^block (\\d+) = "),
                                       QRegularExpression::MultilineOption);
    for (int c = 0; c < kMeasurements; ++c) {
        QString section = sections[c % sections.size()];
        const int offset = 100 * (c / static_cast<int>(sections.size()));
        const qsizetype bar = section.indexOf(QStringLiteral("record = |")) + 10;
        const int f = section.mid(bar + 7, 4).toInt();
        if (f > 0)
            section.replace(bar + 7, 4, quarin::ZeroPad(f + offset, 4));
        // Body columns 4-13: the time yyMMddhhmm.
        section.replace(
            bar + 14 + 3, 10,
            QStringLiteral("260305") + quarin::ZeroPad(c / 60, 2) + quarin::ZeroPad(c % 60, 2));
        QString moved;
        qsizetype at = 0;
        for (auto it = blockLine.globalMatch(section); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            moved += section.mid(at, m.capturedStart() - at);
            moved += QStringLiteral("block %1 = ").arg(m.captured(1).toInt() + offset);
            at = m.capturedEnd();
        }
        moved += section.mid(at);
        out += QStringLiteral("[measurement]") + moved;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out.toUtf8()) > 0;
}

// The exchanges of a transcript as the bare client replays them, with the
// bytes they put on the wire both ways.
std::vector<quarin::bench::RawExchange> TranscriptExchanges(const QString& path, qint64* bytes) {
    std::vector<quarin::bench::RawExchange> list;
    QFile file(path);
    *bytes = 0;
    if (!file.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 4)
            continue;
        const QByteArray reply = quarin::sim::UnescapeTranscriptColumn(f[3]);
        list.push_back({quarin::sim::UnescapeTranscriptColumn(f[2]) + '\r', !reply.isEmpty()});
        *bytes += list.back().line.size() + reply.size();
    }
    return list;
}

void BM_ReadOut200(benchmark::State& state) {
    const QByteArray base = qgetenv("QUARIN_BENCH_DIR");
    QTemporaryDir dir(base.isEmpty()
                          ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench-XXXXXX")
                          : QString::fromLocal8Bit(base) + QStringLiteral("/bench-XXXXXX"));
    const QString fixture = dir.filePath(QStringLiteral("hw8_200.sim"));
    const QString transcript = dir.filePath(QStringLiteral("transcript.txt"));
    if (!WriteFixture(fixture)) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    int synchronous = -1;
    for (auto _ : state) {
        QProcess sim;
        const QString device =
            quarin::bench::StartSim(sim, {fixture, QStringLiteral("--transcript"), transcript});
        if (device.isEmpty()) {
            state.SkipWithError("quarin-sim did not start (set QUARIN_SIM)");
            return;
        }
        const QString path = dir.filePath(QStringLiteral("QUARIN18.ABS"));
        QFile::remove(path);
        quarin::db::Connection::Create(path, quarin::db::DatabaseKind::Main);
        const auto database = quarin::db::Connection::Open(path, quarin::db::DatabaseKind::Main);
        SQLite::Statement durability(database->Raw(), "PRAGMA synchronous");
        synchronous = durability.executeStep() ? durability.getColumn(0).getInt() : -1;

        quarin::bench::QuietLink quiet(device, 3);

        const auto start = std::chrono::steady_clock::now();
        const quarin::ReadOutResult result = quarin::ReadOut(quiet.Link(), *database, {});
        const double totalMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        qint64 wireBytes = 0;
        const std::vector<quarin::bench::RawExchange> exchanges =
            TranscriptExchanges(transcript, &wireBytes);
        // The simulator's own time for the very same exchanges, replayed on
        // the same simulator (its pacing is calibrated once per start; the
        // read-out changed nothing in the instrument's memory).
        const quarin::bench::RawRun own = quarin::bench::RawExchanges(device, kBaud, exchanges);

        // For comparison, the same read-out committing on the link's own
        // thread, into a database of its own.
        const QString inlinePath = dir.filePath(QStringLiteral("QUARIN18-inline.ABS"));
        QFile::remove(inlinePath);
        quarin::db::Connection::Create(inlinePath, quarin::db::DatabaseKind::Main);
        const auto inlineDatabase =
            quarin::db::Connection::Open(inlinePath, quarin::db::DatabaseKind::Main);
        quarin::ReadOutOptions inlineOptions;
        inlineOptions.storeOnWorker = false;
        const auto inlineStart = std::chrono::steady_clock::now();
        const quarin::ReadOutResult inlineResult =
            quarin::ReadOut(quiet.Link(), *inlineDatabase, inlineOptions);
        const double inlineMs = std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - inlineStart)
                                    .count();
        quarin::bench::StopSim(sim);
        const double wireMs = quarin::bench::WireMs(wireBytes, kBaud);
        state.counters["total_ms"] = totalMs;
        state.counters["sim_ms"] = own.totalMs;
        state.counters["wire_ms"] = wireMs;
        state.counters["ratio"] = totalMs / wireMs;
        state.counters["stored"] = result.imported;
        std::printf(
            "read-out of %d measurements at %d baud into %s (%zu exchanges, %lld bytes):\n"
            "  wire time            %8.1f ms\n"
            "  simulator alone      %8.1f ms  %.3f x wire (target <= 1.02)%s\n"
            "  program (read-out)   %8.1f ms  %.3f x wire (target <= 1.05), %.3f x simulator\n"
            "  stored %d%s; journal DELETE, synchronous %d (2 = FULL)\n"
            "  for comparison, committed on the link's thread: %.1f ms, %.3f x wire, stored %d\n",
            result.measurementCount, kBaud, qPrintable(path), exchanges.size(),
            static_cast<long long>(wireBytes), wireMs, own.totalMs, own.totalMs / wireMs,
            own.failed > 0 ? " (some unanswered)" : "", totalMs, totalMs / wireMs,
            totalMs / own.totalMs, result.imported, result.linkError ? ", link error" : "",
            synchronous, inlineMs, inlineMs / wireMs, inlineResult.imported);
    }
}

BENCHMARK(BM_ReadOut200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarin::bench::RunRegisteredBenchmarks<QCoreApplication>(argc, argv);
}
