// A whole read-out of an HW8 instrument holding 200 flue-gas measurements
// (the kinds of the read-out fixture, with their data blocks) at 115200 baud
// against quarin-sim, into a new main database, against the time the bytes
// of every exchange need on a real line (10 bits per byte each way). The
// ratio shows what the link, the decoders and the database commits add to
// the wire; the target is 1.15 at most.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "base/text_helpers.h"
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

// Bytes of one escaped transcript column.
qint64 EscapedLength(const QByteArray& text) {
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n) {
        if (text[i] != '\\')
            continue;
        if (i + 1 < text.size() && text[i + 1] == 'x') {
            i += 3;
        } else {
            ++i;
        }
    }
    return n;
}

qint64 TranscriptWireBytes(const QString& path, int* exchanges) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 bytes = 0;
    *exchanges = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 4)
            continue;
        ++*exchanges;
        bytes += EscapedLength(f[2]) + 1 + EscapedLength(f[3]);
    }
    return bytes;
}

void BM_ReadOut200(benchmark::State& state) {
    QTemporaryDir dir;
    const QString fixture = dir.filePath(QStringLiteral("hw8_200.sim"));
    const QString transcript = dir.filePath(QStringLiteral("transcript.txt"));
    if (!WriteFixture(fixture)) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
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

        quarin::bench::QuietLink quiet(device, 3);

        const auto start = std::chrono::steady_clock::now();
        const quarin::ReadOutResult result = quarin::ReadOut(quiet.Link(), *database, {});
        const double totalMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        quarin::bench::StopSim(sim);

        int exchanges = 0;
        const qint64 wireBytes = TranscriptWireBytes(transcript, &exchanges);
        const double wireMs = static_cast<double>(wireBytes) * 10.0 * 1000.0 / kBaud;
        state.counters["total_ms"] = totalMs;
        state.counters["wire_ms"] = wireMs;
        state.counters["ratio"] = totalMs / wireMs;
        state.counters["stored"] = result.imported;
        std::printf(
            "read-out of %d measurements at %d baud: total %.1f ms, wire time %.1f ms "
            "(%d exchanges, %lld bytes), ratio %.3f (target <= 1.15), stored %d%s\n",
            result.measurementCount, kBaud, totalMs, wireMs, exchanges,
            static_cast<long long>(wireBytes), totalMs / wireMs, result.imported,
            result.linkError ? ", link error" : "");
    }
}

BENCHMARK(BM_ReadOut200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
