// The report of one flue-gas measurement (kind 402, 39 value rows) through
// the shipped templates, then written as PDF, beside the time of the PDF
// alone. Target: report plus PDF under 50 ms in a release build.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "base/translator.h"
#include "bench_main.h"
#include "db/connection.h"
#include "reports/page_document.h"
#include "reports/page_output.h"
#include "reports/report_generation.h"
#include "reports/report_measurement.h"
#include "reports/template_store.h"

namespace {

using quarin::records::ValueRow;

// Splits the cost of a customer report into its parts by timing report generation with PDF
// writing, PDF writing alone and generation alone on the same fixed measurement. Row and
// FlueGasMeasurement build that measurement in memory, and Fixture joins it to the template store,
// which reads from a staged system database, and to the environment. Each benchmark sets up its
// own Fixture outside the timed loop, then calls Generate to fill a PageDocument and, where it
// needs a file, hands that document to WritePdf. The staged database has to exist before a run.
ValueRow Row(int nr, const char16_t* label, const char16_t* value, const char16_t* unit) {
    ValueRow row;
    row.Nr = nr;
    row.Bezeichnung = QString::fromUtf16(label);
    row.Wert = QString::fromUtf16(value);
    row.Einheit = QString::fromUtf16(unit);
    return row;
}

// Builds the measurement from constants, so runs stay comparable. The header fields and value rows
// go into a StoredMeasurement first, and ReportMeasurementOf converts that into the form the
// generator takes.
quarin::reports::ReportMeasurement FlueGasMeasurement() {
    quarin::records::StoredMeasurement m;
    m.row.Messart = 402;
    m.row.Version = 1;
    m.row.Bezeichnung = QStringLiteral("Abgasmessung");
    m.row.Zeit = QDateTime(QDate(2026, 3, 5), QTime(10, 1));
    m.row.Messnr = QStringLiteral("H4022603051001005023");
    m.row.SerNr = QStringLiteral("8000-50233");
    m.row.Typname = QStringLiteral("HW8000");
    m.row.Kommentar = QStringLiteral("Kessel gereinigt");
    m.row.copies.KName = QStringLiteral("Andrea Köhler");
    m.row.copies.KStrasse = QStringLiteral("Birkenweg 7");
    m.row.copies.KPLZ = QStringLiteral("70565");
    m.row.copies.KOrt = QStringLiteral("Stuttgart");
    m.row.copies.AName = QStringLiteral("Heizraum");
    m.row.copies.PrName = QStringLiteral("Jonas Sommer");
    // Nr is what tells the rows apart, as labels repeat: "CO" stands at 8, 10 and 32, and 8 and 32
    // even share the unit ppm. The numbers have gaps, such as 27 to 30 and 33 to 40, so an array
    // index can't replace Nr. Values are display text with a decimal comma.
    const ValueRow rows[] = {
        Row(1, u"Mittelwertmessung", u"5:00", u"min"),
        Row(3, u"Brennstoff", u"Heizöl EL", u""),
        Row(4, u"T-Verbrennungsluft", u"21,5", u"°C"),
        Row(5, u"O2-Verbrennungsluft", u"20,9", u"V%"),
        Row(6, u"T-Abgas", u"150,3", u"°C"),
        Row(7, u"O2", u"4,5", u"V%"),
        Row(8, u"CO", u"12", u"ppm"),
        Row(9, u"CO unverdünnt", u"15", u"ppm"),
        Row(10, u"CO", u"18", u"mg/Nm3"),
        Row(11, u"NO", u"25", u"ppm"),
        Row(12, u"NOX", u"41", u"mg/Nm3"),
        Row(13, u"CO2", u"9,2", u"V%"),
        Row(14, u"Abgasverlust", u"5,1", u"%"),
        Row(15, u"Wirkungsgrad", u"94,9", u"%"),
        Row(16, u"Taupunkt", u"48,0", u"°C"),
        Row(17, u"Luftzahl", u"1,27", u""),
        Row(18, u"Zug", u"-3", u"Pa"),
        Row(19, u"P", u"12,34", u"mbar"),
        Row(20, u"Kesseltemperatur", u"65", u"°C"),
        Row(21, u"Kesselleistung", u"24", u"kW"),
        Row(22, u"Rußzahl 1", u"0,5", u""),
        Row(23, u"Rußzahl 2", u"0,4", u""),
        Row(24, u"Rußzahl 3", u"0,3", u""),
        Row(25, u"Rußzahl Mittelwert", u"0,4", u""),
        Row(26, u"Ölderivate", u"Nein", u""),
        Row(27, u"O2-Bezug", u"3,0", u"V%"),
        Row(30, u"CO-Messung", u"", u""),
        Row(31, u"O2", u"5,2", u"V%"),
        Row(32, u"CO", u"33", u"ppm"),
        Row(33, u"CO unverdünnt", u"37", u"ppm"),
        Row(40, u"Ringspalt", u"", u""),
        Row(41, u"O2-R", u"20,8", u"V%"),
        Row(42, u"CO-R", u"3", u"ppm"),
        Row(43, u"T-R", u"21,5", u"°C"),
        Row(44, u"P-R", u"-1", u"Pa"),
        Row(45, u"Sichtprüfung", u"in Ordnung", u""),
        Row(46, u"VGI", u"1,234", u""),
        Row(47, u"CO-N", u"45,6", u"mg/Nm3"),
        Row(48, u"U-qA", u"2,7", u"%"),
    };
    m.values.assign(std::begin(rows), std::end(rows));
    return quarin::reports::ReportMeasurementOf(m);
}

// Members are initialised in the order of their declaration, whatever the order of the initialiser
// list. system must stay above store, which is built from *system, and texts and company above
// environment, which is built from both. Destruction runs in reverse, so store goes before the
// connection.
struct Fixture {
    Fixture()
        : system(quarin::db::Connection::Open(
              QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_sys_18.abs"),
              quarin::db::DatabaseKind::System, true)),
          store(*system, nullptr),
          measurement(FlueGasMeasurement()),
          environment{texts, company, QString()} {
        company.Name1 = QStringLiteral("Heizungsbau Maier GmbH");
        company.Strasse = QStringLiteral("Am Kessel 4");
    }

    // Fills doc and returns true only if the generator reports a complete result. It is const so
    // that the benchmarks can keep their fixture const.
    bool Generate(quarin::reports::PageDocument& doc) const {
        return quarin::reports::GenerateReport(doc, measurement, store, environment).Complete();
    }

    std::unique_ptr<quarin::db::Connection> system;
    quarin::reports::TemplateStore store;
    quarin::reports::ReportMeasurement measurement;
    quarin::KeyTranslator texts;
    quarin::CompanyPrintData company;
    quarin::reports::ReportEnvironment environment;
    QTemporaryDir dir;
};

void BM_ReportAndPdf(benchmark::State& state) {
    const Fixture fixture;
    const QString path = fixture.dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        quarin::reports::PageDocument doc;
        // The || stops at a failed report, so WritePdf runs only on a complete one. Both steps
        // fall inside the timing, as does the construction of the new document.
        if (!fixture.Generate(doc) || !quarin::reports::WritePdf(doc, path))
            state.SkipWithError("report not made");
    }
}
BENCHMARK(BM_ReportAndPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PdfAlone(benchmark::State& state) {
    const Fixture fixture;
    quarin::reports::PageDocument doc;
    // An error set before the loop leaves it without iterations, so an incomplete document is
    // never timed.
    if (!fixture.Generate(doc))
        state.SkipWithError("report not made");
    const QString path = fixture.dir.filePath(QStringLiteral("alone.pdf"));
    for (auto _ : state) {
        if (!quarin::reports::WritePdf(doc, path))
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = doc.PageCount();
}
// The library repeats the loop until it has run for about two seconds, which at 50 ms a pass means
// some 40 passes. It may call the function several times to find that count, building a new
// Fixture each time.
BENCHMARK(BM_PdfAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReportAlone(benchmark::State& state) {
    const Fixture fixture;
    for (auto _ : state) {
        quarin::reports::PageDocument doc;
        if (!fixture.Generate(doc))
            state.SkipWithError("report not made");
        // Uses the page count as a visible result, so the compiler can't drop it as unused.
        benchmark::DoNotOptimize(doc.PageCount());
    }
}
BENCHMARK(BM_ReportAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return quarin::bench::RunRegisteredBenchmarks<QGuiApplication>(argc, argv);
}
