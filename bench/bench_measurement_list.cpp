// The measurement list on a large database: 100,000 measurements with 30
// value rows each. Times opening the list (all measurements, the last page
// shown), applying a kind filter, then a date range on top, and prints each
// in milliseconds (the list should stay under 100 ms for each in a release
// build). The list holds row ids only and reads the rows it shows.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "db/connection.h"
#include "views/measurement_filter.h"
#include "views/row_id_model.h"

namespace {

// With 30 values each this makes 3,000,000 `messwert` rows, which give the database its size
// although the list's columns are all fields of a measurement.
constexpr int kMeasurements = 100000;
constexpr int kValuesPerMeasurement = 30;
constexpr int kVisibleRows = 40;
constexpr int kRuns = 5;

// Kinds of several families, the TB2000 tightness range among them.
constexpr int kKinds[] = {2, 5, 15, 101, 202, 207, 213, 215, 302, 402, 402, 402, 414, 602};

// Needs a file that already has its tables, since it is opened without the create flag. All rows
// go in as one transaction, and leaving before commit() rolls them back.
void Fill(const QString& path) {
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction unit(database);
    SQLite::Statement measurement(
        database,
        "INSERT INTO \"messung\" (\"MID\",\"AID\",\"Messart\",\"Bezeichnung\",\"Zeit\",\"Messnr\","
        "\"TID\",\"Typname\",\"KName\",\"AName\",\"SerNr\") VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    SQLite::Statement value(database,
                            "INSERT INTO \"messwert\" (\"MID\",\"Nr\",\"Bezeichnung\",\"Wert\","
                            "\"Einheit\",\"Dez\",\"Drucken\") VALUES (?,?,?,?,?,?,1)");
    const QDate first(2000, 1, 1);
    for (int m = 1; m <= kMeasurements; ++m) {
        // Walks through the 14 kinds in turn. 402 stands there three times, at m % 14 = 9, 10 and
        // 11, so the kind filter 402 has 21,429 measurements to find before any date limit.
        const int kind = kKinds[m % static_cast<int>(std::size(kKinds))];
        // About ten measurements a day from 2000 on, a little out of order.
        const QDate day = first.addDays((m + (m % 7) * 3) / 10);
        // m = 75 gives "2000-01-10 12:15:00". With every part padded to a fixed width, comparing
        // these texts also compares the times.
        const std::string zeit = day.toString(Qt::ISODate).toStdString() + " " +
                                 QStringLiteral("%1:%2:00")
                                     .arg(7 + m % 10, 2, 10, QChar(u'0'))
                                     .arg(m % 60, 2, 10, QChar(u'0'))
                                     .toStdString();
        measurement.bind(1, m);
        // Every third measurement gets NULL, which is what bind with an index alone stores. The
        // call cannot be dropped for these rows: reset() keeps the bindings, and the AID of the
        // row before would be stored again.
        if (m % 3 == 0)
            measurement.bind(2);
        else
            measurement.bind(2, m % 500 + 1);
        measurement.bind(3, kind);
        measurement.bind(4, "Abgasmessung");
        measurement.bind(5, zeit);
        measurement.bind(6, "M" + std::to_string(m));
        // Fifty measurements share the part before the slash: m = 123 gives "00002/0023".
        measurement.bind(7, QStringLiteral("%1/%2")
                                .arg(m / 50, 5, 10, QChar(u'0'))
                                .arg(m % 50, 4, 10, QChar(u'0'))
                                .toStdString());
        measurement.bind(8, "HW8000");
        measurement.bind(9, "Kunde " + std::to_string(m % 500));
        measurement.bind(10, "Anlage " + std::to_string(m % 500));
        measurement.bind(11, "HW8-123456");
        measurement.exec();
        measurement.reset();
        for (int v = 1; v <= kValuesPerMeasurement; ++v) {
            value.bind(1, m);
            value.bind(2, v);
            value.bind(3, "Messwert " + std::to_string(v));
            // Text with a decimal comma: v = 4 and m = 27 give "12,7".
            value.bind(4, std::to_string(v * 3) + "," + std::to_string(m % 10));
            value.bind(5, "mg/m³");
            value.bind(6, v % 3);
            value.exec();
            value.reset();
        }
    }
    unit.commit();
}

// What the window does when a filter is applied: a new query, the ids, and
// the visible rows at the end of the list (it goes to the last row).
double Apply(quarin::views::RowIdModel& model, quarin::db::Connection& connection,
             const quarin::views::MeasurementFilter& filter) {
    // The clock covers building the query, fetching the ids and reading the visible rows. The
    // model comes in from the caller, so making it is not counted.
    QElapsedTimer timer;
    timer.start();
    model.SetQuery(quarin::views::MeasurementQuery(connection, filter, 0));
    const int rows = model.rowCount();
    // Starts 40 rows before the end, or at row 0 when the list is shorter: 100 rows read 60 to 99,
    // 25 rows read 0 to 24. The values are dropped, as asking for them is the work to be timed.
    for (int r = std::max(0, rows - kVisibleRows); r < rows; ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            static_cast<void>(model.data(model.index(r, c)));
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1.0e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Outlives the connection declared further down, so the database is closed before its folder
    // is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QUARIN18.ABS"));
    quarin::db::Connection::Create(path, quarin::db::DatabaseKind::Main);
    QElapsedTimer fillTimer;
    fillTimer.start();
    // Fill uses a database handle of its own and closes it on return, before the connection for
    // the list is opened.
    Fill(path);
    std::printf("database: %d measurements x %d values, filled in %.1f s\n", kMeasurements,
                kValuesPerMeasurement, static_cast<double>(fillTimer.elapsed()) / 1000.0);

    const std::unique_ptr<quarin::db::Connection> connection =
        quarin::db::Connection::Open(path, quarin::db::DatabaseKind::Main);
    // The field name serves for both members of a column. The 21 columns over 40 visible rows make
    // 840 data() calls in a timed run.
    std::vector<quarin::views::ListColumn> columns;
    for (const char* field :
         {"MID",      "Typname",     "Messart", "Bezeichnung", "Zeit",  "KndNr",    "ANr",
          "TID",      "SerNr",       "PrName",  "AArt",        "AName", "APLZ",     "AOrt",
          "AStrasse", "Aufstellort", "KName",   "KPLZ",        "KOrt",  "KStrasse", "Messnr"}) {
        columns.push_back({QString::fromLatin1(field), QString::fromLatin1(field)});
    }

    quarin::views::MeasurementFilter open;
    open.from = QDate(2000, 1, 1);
    open.to = QDate(2026, 12, 31);
    // The filters build on each other by copying: this one keeps the dates of `open`, and `dates`
    // keeps the kind 402 and narrows the dates. `tightness` starts from `open` again, so the years
    // 2010 to 2012 do not apply to it.
    quarin::views::MeasurementFilter kind = open;
    // The result is dereferenced at once, so the text has to be one that KindEntryFromText
    // accepts. The same holds for the range below.
    kind.kind = *quarin::views::KindEntryFromText(QStringLiteral("402"));
    quarin::views::MeasurementFilter dates = kind;
    dates.from = QDate(2010, 1, 1);
    dates.to = QDate(2012, 12, 31);
    quarin::views::MeasurementFilter tightness = open;
    tightness.kind = *quarin::views::KindEntryFromText(QStringLiteral("202-213"));

    // Holds pointers to the filters above, which live until main returns.
    const struct {
        const char* name;
        const quarin::views::MeasurementFilter* filter;
    } steps[] = {{"open the list (all)", &open},
                 {"kind filter 402", &kind},
                 {"then dates 2010-2012", &dates},
                 {"kind range 202-213 (+215)", &tightness}};
    for (const auto& step : steps) {
        double best = 1e9;
        double worst = 0;
        int rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            // A new model per run, so no run starts with ids or rows held by the model of the one
            // before. The connection stays the same throughout.
            quarin::views::RowIdModel model(columns);
            const double ms = Apply(model, *connection, *step.filter);
            best = std::min(best, ms);
            worst = std::max(worst, ms);
            // Taken from the last run; the filter and the data do not change between the runs of a
            // step.
            rows = model.rowCount();
        }
        std::printf("%-28s %7d rows  best %7.1f ms  worst %7.1f ms\n", step.name, rows, best,
                    worst);
    }
    return 0;
}
