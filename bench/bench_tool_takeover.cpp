// Taking over a predecessor tool's database of 2,000 customers, 20,000
// measurements (a quarter of them archived) and 200,000 values into a new
// main database. Prints the time of the whole run and rows taken over per
// second; the tool files have no index of their own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "base/progress.h"
#include "bench_main.h"
#include "db/connection.h"
#include "records/tool_takeover.h"

namespace {

// Measures how fast a predecessor tool's database is taken over into a new main database.
// WriteToolFile generates the source file once from the three sizes below, which multiply to
// 20,000 measurements and 200,000 values. BM_TakeOverTool then runs the takeover from that one
// file into a newly created database per iteration, with the creation kept out of the timing, and
// derives the row rate from the counts the takeover returns.
constexpr int kCustomers = 2000;
constexpr int kMeasurementsPerCustomer = 10;
constexpr int kValuesPerMeasurement = 10;

void WriteToolFile(const QString& path) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(
        "CREATE TABLE Anlagen (KndNr VARCHAR(20), AName VARCHAR(40), KName VARCHAR(40), "
        "KOrt VARCHAR(40), AnlagenArt VARCHAR(120), LetzteMessung DATETIME, "
        "NaechsteMessung DATE, Notizen TEXT, Mark BOOLEAN)");
    // Current and archived measurements get the same columns, so the two insert statements differ
    // only in table and date.
    for (const char* table : {"messung", "archiv"}) {
        db.exec(
            std::string("CREATE TABLE ") + table +
            " (Typ SMALLINT, Bezeichnung VARCHAR(30), ID INTEGER, Zeit DATETIME, SerNr "
            "VARCHAR(20), Pruefer VARCHAR(60), Name VARCHAR(40), Strasse VARCHAR(40), PlzOrt "
            "VARCHAR(40), Aufgabe TEXT, Kommentar TEXT, KndNr VARCHAR(20), Messnr VARCHAR(20))");
    }
    db.exec(
        "CREATE TABLE messwert (MasterID INTEGER, Nr SMALLINT, Bezeichnung VARCHAR(30), Wert "
        "VARCHAR(20), Einheit VARCHAR(20), Wertstr VARCHAR(30), Dez SMALLINT)");
    db.exec("CREATE TABLE Hcheck (id INTEGER, psumme INTEGER)");
    // One transaction spans all 222,000 inserts. Without it SQLite would commit each insert
    // separately, and the setup would take far longer.
    db.exec("BEGIN");
    // The statements are prepared only now because SQLite compiles them against existing tables.
    // Declared after db, they are also finalised before it closes.
    SQLite::Statement customer(db, "INSERT INTO Anlagen (KndNr, KName, KOrt) VALUES (?, ?, ?)");
    SQLite::Statement current(db,
                              "INSERT INTO messung (Typ, Bezeichnung, ID, Zeit, SerNr, KndNr) "
                              "VALUES (3, 'Abgasmessung', ?, '2012-05-06 07:08:00', "
                              "'12345678', ?)");
    SQLite::Statement archived(db,
                               "INSERT INTO archiv (Typ, Bezeichnung, ID, Zeit, SerNr, KndNr) "
                               "VALUES (3, 'Abgasmessung', ?, '2011-05-06 07:08:00', "
                               "'12345678', ?)");
    SQLite::Statement value(db,
                            "INSERT INTO messwert VALUES (?, ?, 'CO2', '9,8', '%', '9,8 %', 1)");
    // One counter serves both measurement tables, so an ID occurs in just one of them and MasterID
    // in messwert stays unambiguous.
    int id = 0;
    for (int c = 0; c < kCustomers; ++c) {
        const std::string number = std::to_string(c + 1);
        customer.bind(1, number);
        // bind copies the string, so passing a temporary works here.
        customer.bind(2, "Kunde " + number);
        customer.bind(3, "Freiburg");
        customer.exec();
        customer.reset();
        for (int m = 0; m < kMeasurementsPerCustomer; ++m) {
            // Of m 0 to 9, 3 and 7 go to archiv: two per customer, 4,000 in all, against 16,000 in
            // messung. Customer 1 has IDs 1 to 10, with 4 and 8 archived.
            SQLite::Statement& target = m % 4 == 3 ? archived : current;
            target.bind(1, ++id);
            target.bind(2, number);
            target.exec();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            target.reset();
            for (int v = 0; v < kValuesPerMeasurement; ++v) {
                value.bind(1, id);
                value.bind(2, v + 1);
                value.exec();
                value.reset();
            }
        }
    }
    db.exec("COMMIT");
}

void BM_TakeOverTool(benchmark::State& state) {
    QTemporaryDir dir;
    const QString tool = dir.filePath(QStringLiteral("RqTools13.abs"));
    WriteToolFile(tool);
    quarin::records::ToolTakeoverCounts counts;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The rising number gives each iteration its own file, so no run meets rows taken over by
        // an earlier one.
        const QString path = dir.filePath(QStringLiteral("QUARIN18_%1.ABS").arg(++run));
        quarin::db::Connection::Create(path, quarin::db::DatabaseKind::Main);
        auto main = quarin::db::Connection::Open(path, quarin::db::DatabaseKind::Main);
        quarin::records::ToolTakeoverRequest request;
        request.file = tool;
        request.normalise = true;
        quarin::SilentProgress progress;
        // From here the clock runs to the end of the loop body, so closing the main connection
        // counts too.
        state.ResumeTiming();
        counts = quarin::records::TakeOverToolDatabase(*main, request, progress).counts;
    }
    // counts holds the last run only. Multiplying by the iterations relies on each run taking over
    // the same rows from the unchanged tool file.
    const double rows =
        static_cast<double>(state.iterations()) *
        (counts.customers + counts.installations + counts.measurements + counts.values);
    // kIsRate divides by the elapsed time, which UseRealTime below makes wall time, so waiting for
    // the disk counts.
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsRate);
    state.counters["measurements"] = counts.measurements;
}

BENCHMARK(BM_TakeOverTool)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return quarin::bench::RunRegisteredBenchmarks<QCoreApplication>(argc, argv);
}
