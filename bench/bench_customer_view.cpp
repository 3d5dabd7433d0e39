// The customer view on a large database: 20,000 customers with two
// installations each. Times opening the view (the customer table and the
// installations table with its owner columns, first screen of each), the
// customer filter by name and the installations filter by name and due
// days, and prints each in milliseconds (each should stay under 100 ms in a
// release build). The tables hold row ids only and read the rows they show.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "db/connection.h"
#include "views/customer_lists.h"
#include "views/installation_table_model.h"
#include "views/row_id_model.h"

namespace {

// Fill adds two installations per customer, 40,000 in all. That 2 is not a constant: it stands in
// Fill's inner loop, in its AID formula and in the text main prints, so the three change together.
constexpr int kCustomers = 20000;
constexpr int kVisibleRows = 40;
constexpr int kRuns = 5;

// Picked by k % 6, so customer 1 is "Huber 1", 4 is "Bäckerei Roth 4" and 6 is "Meier 6". The
// filter texts in main rely on these names: about one customer in six is a Meier and one in six a
// Bäckerei.
const char* const kNames[] = {"Meier", "Huber", "Schulz", "Weiss", "Bäckerei Roth", "Keller"};

// Writes through SQLiteCpp directly, not through db::Connection. The file is opened without the
// create flag, so it must exist with its tables before this runs. One transaction spans all
// inserts, which spares a commit per row; leaving before commit() rolls everything back.
void Fill(const QString& path) {
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction unit(database);
    SQLite::Statement customer(
        database,
        "INSERT INTO \"Kunden\" (\"KID\",\"Kundennr\",\"Name1\",\"Name2\",\"Strasse\",\"Plz\","
        "\"Ort\",\"Tel\") VALUES (?,?,?,?,?,?,?,?)");
    SQLite::Statement installation(
        database,
        "INSERT INTO \"Anlagen\" (\"KID\",\"AID\",\"Kundennr\",\"Anlagennr\",\"Name\","
        "\"Strasse\",\"Ort\",\"AnlagenArt\",\"Messart1bez\",\"NaechsteMessung\",\"Mark\") "
        "VALUES (?,?,?,?,?,?,?,?,?,?,0)");
    const QDate first(2024, 1, 1);
    for (int k = 1; k <= kCustomers; ++k) {
        // Pads to seven digits, so k = 42 gives "0000042". Both installations of the customer get
        // the same number.
        const std::string number = QStringLiteral("%1").arg(k, 7, 10, QChar(u'0')).toStdString();
        const std::string name =
            std::string(kNames[k % static_cast<int>(std::size(kNames))]) + " " + std::to_string(k);
        customer.bind(1, k);
        customer.bind(2, number);
        customer.bind(3, name);
        customer.bind(4, k % 4 == 0 ? "c/o Hausverwaltung" : "");
        customer.bind(5, "Hauptstrasse " + std::to_string(k % 200));
        customer.bind(6, std::to_string(70000 + k % 999));
        customer.bind(7, k % 2 ? "Stuttgart" : "Freiburg");
        customer.bind(8, "0711 " + std::to_string(100000 + k));
        customer.exec();
        // A statement that has been run must be reset before it can be bound again. The reset
        // keeps the old bindings, so each pass binds every placeholder anew.
        customer.reset();
        for (int a = 1; a <= 2; ++a) {
            installation.bind(1, k);
            // Keeps AID unique over all customers: k = 1 gives 1 and 2, k = 3 gives 5 and 6, and
            // the last customer gets 39,999 and 40,000.
            installation.bind(2, (k - 1) * 2 + a);
            installation.bind(3, number);
            installation.bind(4, "0" + std::to_string(a));
            installation.bind(5, a == 1 ? "Heizraum" : "Dachzentrale");
            installation.bind(6, "Hauptstrasse " + std::to_string(k % 200));
            installation.bind(7, k % 2 ? "Stuttgart" : "Freiburg");
            installation.bind(8, a == 1 ? "Gas-Brennwert" : "Öl-Niedertemperatur");
            installation.bind(9, "Abgasmessung");
            // Spreads the due dates over 730 days, from 2024-01-01 to 2025-12-30, and then starts
            // again. With main's fixed day of 2024-06-01, which is offset 152, the due filter has
            // dates before, on and after that day.
            installation.bind(10, first.addDays(k % 730).toString(Qt::ISODate).toStdString());
            installation.exec();
            installation.reset();
        }
    }
    unit.commit();
}

template <typename Model>
void ReadScreen(const Model& model) {
    // Stops at the row count when a filter leaves fewer than 40 rows. The values are thrown away;
    // asking for them is what makes the model read the rows, so without this loop the figures
    // would miss that cost.
    for (int r = 0; r < std::min(kVisibleRows, model.rowCount()); ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            static_cast<void>(model.data(model.index(r, c)));
    }
}

// Puts the field name into both members of a ListColumn, as the benchmark shows no headings to a
// user.
std::vector<quarin::views::ListColumn> Columns(const QStringList& fields) {
    std::vector<quarin::views::ListColumn> columns;
    for (const QString& field : fields)
        columns.push_back({field, field});
    return columns;
}

// Collects one step's times over the runs. The start values 1e9 and 0 give way to the first time
// added, so Print needs at least one Add before it. The row count is that of the latest run.
struct Figures {
    double best = 1e9, worst = 0;
    int rows = 0;
    void Add(double ms, int count) {
        best = std::min(best, ms);
        worst = std::max(worst, ms);
        rows = count;
    }
    void Print(const char* name) const {
        std::printf("%-36s %7d rows  best %7.1f ms  worst %7.1f ms\n", name, rows, best, worst);
    }
};

// Goes through nanoseconds to keep fractions of a millisecond: 1,500,000 ns gives 1.5, where
// elapsed() would give whole milliseconds.
double Since(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1.0e6;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quarin;
    QCoreApplication app(argc, argv);
    // Declared before the connection, so it is destroyed after it: the database is closed before
    // the folder is deleted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QUARIN18.ABS"));
    db::Connection::Create(path, db::DatabaseKind::Main);
    QElapsedTimer fillTimer;
    fillTimer.start();
    Fill(path);
    std::printf("database: %d customers x 2 installations, filled in %.1f s\n", kCustomers,
                static_cast<double>(fillTimer.elapsed()) / 1000.0);
    const std::unique_ptr<db::Connection> connection =
        db::Connection::Open(path, db::DatabaseKind::Main);
    // A fixed day keeps the due filter's result the same whenever the benchmark is run.
    const QDate today(2024, 6, 1);

    Figures open, byName, byNameLower, installationsByName, dueDays;
    for (int run = 0; run < kRuns; ++run) {
        // Both models are new in each run and built before the clock starts, so the first figure
        // covers the queries and the first screens but not the construction. The connection is
        // shared by all runs, so what it has cached carries over.
        views::RowIdModel customers(Columns(views::CustomerColumns()));
        views::InstallationTableModel installations(views::InstallationColumns());
        QElapsedTimer timer;
        timer.start();
        customers.SetQuery(views::CustomerQuery(*connection, QString()));
        ReadScreen(customers);
        installations.SetQuery(views::InstallationQuery(*connection, std::nullopt, today));
        ReadScreen(installations);
        // One time for both tables, with their row counts added together.
        open.Add(Since(timer), customers.rowCount() + installations.rowCount());

        timer.restart();
        customers.SetQuery(views::CustomerQuery(*connection, QStringLiteral("MEIER 12")));
        ReadScreen(customers);
        byName.Add(Since(timer), customers.rowCount());

        timer.restart();
        // Typed in lower case against the stored "Bäckerei Roth", so this step also exercises a
        // match that differs in case, beside a letter outside ASCII.
        customers.SetQuery(views::CustomerQuery(*connection, QStringLiteral("bäckerei")));
        ReadScreen(customers);
        byNameLower.Add(Since(timer), customers.rowCount());

        views::InstallationFilter filter;
        filter.name = QStringLiteral("dach");
        timer.restart();
        installations.SetQuery(views::InstallationQuery(*connection, filter, today));
        ReadScreen(installations);
        installationsByName.Add(Since(timer), installations.rowCount());

        // A fresh filter, so the name "dach" from the step before does not narrow this one. It is
        // filled in before the restart and stays out of the time.
        views::InstallationFilter due;
        due.days = QStringLiteral("30");
        timer.restart();
        installations.SetQuery(views::InstallationQuery(*connection, due, today));
        ReadScreen(installations);
        dueDays.Add(Since(timer), installations.rowCount());
    }
    open.Print("open the view (both tables)");
    byName.Print("customer filter \"MEIER 12\"");
    byNameLower.Print("customer filter \"bäckerei\"");
    installationsByName.Print("installations filter name \"dach\"");
    dueDays.Print("installations due within 30 days");
    return 0;
}
