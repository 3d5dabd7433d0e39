// Storing measurements: 10,000 measurements of one `messung` row and 30
// `messwert` rows each, in one transaction, through the db layer and as plain
// prepared SQLite inserts of the same rows. Prints rows per second of both
// and their ratio (the db layer should stay within 1.5x of plain SQLite).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "db/connection.h"
#include "db/table.h"
#include "db/transaction.h"

namespace {

using quarin::db::Connection;
using quarin::db::DatabaseKind;
using quarin::db::Record;
using quarin::db::Table;
using quarin::db::Transaction;
using quarin::db::Value;

constexpr int kMeasurements = 10000;
constexpr int kValuesPerMeasurement = 30;
// One `messung` row plus its 30 `messwert` rows make 31, so one pass stores 310,000 rows.
constexpr int kRowsPerMeasurement = 1 + kValuesPerMeasurement;

struct ValueRow {
    QString label, value, unit;
    int decimals;
};

// The same texts for both sides, made before the clock runs.
struct Fixture {
    // One entry per value position, used again for every measurement; `numbers` has one entry per
    // measurement instead. The four texts below are the same in all measurements.
    std::vector<ValueRow> values;
    std::vector<QString> numbers;
    QString kindName = QStringLiteral("Abgasmessung");
    QString time = QStringLiteral("2026-03-14 09:30:00");
    QString serial = QStringLiteral("HW3-123456");
    QString typeName = QStringLiteral("HW3000");

    Fixture() {
        for (int i = 0; i < kValuesPerMeasurement; ++i) {
            // For i = 4 this gives "Messwert 5", the text "12,4" with a decimal comma, and 1
            // decimal.
            values.push_back({QStringLiteral("Messwert %1").arg(i + 1),
                              QStringLiteral("%1,%2").arg(i * 3).arg(i % 10),
                              QStringLiteral("mg/m³"), i % 3});
        }
        // A leading 3 and twelve padded digits: m = 42 gives "3000000000042", so every measurement
        // has a different number of the same length.
        for (int m = 0; m < kMeasurements; ++m)
            numbers.push_back(QStringLiteral("3%1").arg(m, 12, 10, QChar(u'0')));
    }
};

// The fixture is built on the first call and shared from then on. Both benchmarks call this once
// ahead of their loop, which keeps the building out of the measured time.
const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

// Written by RatioReporter while the benchmarks run and read by main afterwards. Zero means that
// no rate was reported for that side, for example because a command line filter left it out.
double g_layerRate = 0;
double g_plainRate = 0;

// Must write the same rows and values as StorePlain, or the ratio compares different work; a
// column changed here has to change there too. The connection needs a fresh database, as the MIDs
// start at 1 on each call.
void StoreThroughDbLayer(Connection& connection) {
    const Fixture& data = Data();
    Table measurements(connection, u"messung");
    Table values(connection, u"messwert");
    Transaction unit(connection);
    for (int m = 0; m < kMeasurements; ++m) {
        Record measurement = measurements.NewRecord();
        measurement.Set(u"AID", Value(0));
        measurement.Set(u"MID", Value(m + 1));
        measurement.Set(u"Messart", Value(301));
        measurement.Set(u"Version", Value(2));
        measurement.Set(u"Bezeichnung", Value(data.kindName));
        measurement.Set(u"Zeit", Value(data.time));
        measurement.Set(u"SerNr", Value(data.serial));
        measurement.Set(u"Messnr", Value(data.numbers[static_cast<std::size_t>(m)]));
        measurement.Set(u"Typname", Value(data.typeName));
        measurements.Append(measurement);
        for (int v = 0; v < kValuesPerMeasurement; ++v) {
            const ValueRow& row = data.values[static_cast<std::size_t>(v)];
            Record value = values.NewRecord();
            // The same m + 1 as in the measurement's own row, which ties the 30 values to it.
            value.Set(u"MID", Value(m + 1));
            value.Set(u"Nr", Value(v + 1));
            value.Set(u"Bezeichnung", Value(row.label));
            value.Set(u"Wert", Value(row.value));
            value.Set(u"Einheit", Value(row.unit));
            value.Set(u"Dez", Value(row.decimals));
            value.Set(u"WID", Value(1000 + v));
            // StorePlain binds the integer 1 for this column.
            value.Set(u"Drucken", Value(true));
            values.Append(value);
        }
    }
    // The commit lies inside the measured time on both sides, so each pays for getting its
    // transaction to the disk.
    unit.Commit();
}

// The counterpart of StoreThroughDbLayer. Each statement is prepared once and then bound, run and
// reset per row. The texts are converted from QString inside the loop, so this side also starts
// from Qt strings and pays for the conversion to UTF-8.
void StorePlain(SQLite::Database& database) {
    const Fixture& data = Data();
    SQLite::Statement measurement(
        database,
        "INSERT INTO \"messung\" (\"AID\",\"MID\",\"Messart\",\"Version\",\"Bezeichnung\",\"Zeit\","
        "\"SerNr\",\"Messnr\",\"Typname\") VALUES (?,?,?,?,?,?,?,?,?)");
    SQLite::Statement value(database,
                            "INSERT INTO \"messwert\" (\"MID\",\"Nr\",\"Bezeichnung\",\"Wert\","
                            "\"Einheit\",\"Dez\",\"WID\",\"Drucken\") VALUES (?,?,?,?,?,?,?,?)");
    // Takes the write lock at once instead of at the first insert.
    database.exec("BEGIN IMMEDIATE");
    for (int m = 0; m < kMeasurements; ++m) {
        measurement.bind(1, 0);
        measurement.bind(2, m + 1);
        measurement.bind(3, 301);
        measurement.bind(4, 2);
        measurement.bind(5, data.kindName.toStdString());
        measurement.bind(6, data.time.toStdString());
        measurement.bind(7, data.serial.toStdString());
        measurement.bind(8, data.numbers[static_cast<std::size_t>(m)].toStdString());
        measurement.bind(9, data.typeName.toStdString());
        measurement.exec();
        measurement.reset();
        for (int v = 0; v < kValuesPerMeasurement; ++v) {
            const ValueRow& row = data.values[static_cast<std::size_t>(v)];
            value.bind(1, m + 1);
            value.bind(2, v + 1);
            value.bind(3, row.label.toStdString());
            value.bind(4, row.value.toStdString());
            value.bind(5, row.unit.toStdString());
            value.bind(6, row.decimals);
            value.bind(7, 1000 + v);
            value.bind(8, 1);
            value.exec();
            value.reset();
        }
    }
    database.exec("COMMIT");
}

// Rows per second over all iterations, the figure both ways are compared by.
void CountRows(benchmark::State& state) {
    // Has to run after the loop, when the iteration count is final. Three iterations give 3 x
    // 10,000 x 31 = 930,000 rows, and kIsRate makes the library divide that by the measured time.
    const double rows =
        static_cast<double>(state.iterations()) * kMeasurements * kRowsPerMeasurement;
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsRate);
}

void BM_StoreThroughDbLayer(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        // Creating and opening the database is kept off the clock. Each iteration gets its own
        // folder and file, so the same MIDs can be stored again and no pass has to work on tables
        // filled by an earlier one.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QUARIN18.ABS"));
        Connection::Create(path, DatabaseKind::Main);
        auto connection = Connection::Open(path, DatabaseKind::Main);
        state.ResumeTiming();
        StoreThroughDbLayer(*connection);
    }
    CountRows(state);
}

void BM_StorePlainSqlite(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QUARIN18.ABS"));
        Connection::Create(path, DatabaseKind::Main);
        SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE);
        // Sets the rollback journal explicitly. WAL mode is remembered in the database file, so
        // without this line the mode would depend on how the file was created.
        database.exec("PRAGMA journal_mode = DELETE");
        state.ResumeTiming();
        StorePlain(database);
    }
    CountRows(state);
}

// Real time counts the waiting for the disk, which CPU time would leave out, and it is also the
// base of the rows_per_s rate. The fixed count of three stops the library from choosing its own
// number of these long iterations.
BENCHMARK(BM_StoreThroughDbLayer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StorePlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Collects the rows-per-second figures to print their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Calls the base class first, so the usual console table still appears. The counters arrive
    // here already divided by the time, as rows per second. The sides are told apart by "DbLayer"
    // and "Plain" in the benchmark names, so renaming a benchmark means changing these texts as
    // well.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("rows_per_s");
            // A run without the counter, such as one that ended in an error, leaves the rates as
            // they are.
            if (rate == run.counters.end())
                continue;
            if (run.benchmark_name().find("DbLayer") != std::string::npos)
                g_layerRate = rate->second;
            if (run.benchmark_name().find("Plain") != std::string::npos)
                g_plainRate = rate->second;
        }
    }
};

}  // namespace

// Has its own main because the reporter must be handed to the run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Needs both rates, which also rules out a division by zero. 200,000 rows/s for the layer and
    // 300,000 for plain SQLite print 1.50x.
    if (g_layerRate > 0 && g_plainRate > 0) {
        std::printf("db layer %.0f rows/s, plain SQLite %.0f rows/s: plain is %.2fx the db layer\n",
                    g_layerRate, g_plainRate, g_plainRate / g_layerRate);
    }
    benchmark::Shutdown();
    return 0;
}
