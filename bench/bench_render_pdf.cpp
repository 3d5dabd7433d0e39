// A 100-page text-and-box report written as PDF: milliseconds and bytes per
// page. Target for a text page: under 20 ms and under 30 KB.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "bench_main.h"
#include "reports/page_document.h"
#include "reports/page_output.h"

namespace {

// Times two stages of one synthetic report separately: BuildDocument feeds layout commands to a
// PageDocument, and WritePdf turns the finished document into a file. BM_RenderPdf builds the
// document once and times only the writing, while BM_LayoutDocument builds it anew in each
// iteration and writes nothing. A change to BuildDocument therefore shifts the results of both.
constexpr int kPages = 100;

void BuildDocument(quarin::reports::PageDocument& doc) {
    doc.BeginDocument(QStringLiteral("Benchmark"));
    for (int page = 0; page < kPages; ++page) {
        // PG runs between pages only, 99 times for 100 pages, not before the first or after the
        // last.
        if (page > 0)
            doc.RunScriptLine(u"PG");
        doc.RunScriptLine(u"ZE014b");
        doc.RunScriptLine(QStringLiteral("TC180Messprotokoll Seite %1").arg(page + 1));
        doc.RunScriptLine(u"NL");
        doc.RunScriptLine(u"ZE010");
        doc.RunScriptLine(u"RA180008");
        for (int row = 0; row < 45; ++row) {
            doc.RunScriptLine(QStringLiteral("TL080Messwert Nr. %1 Abgastemperatur").arg(row));
            // Row 12 yields 92 and 2, so its text ends in "92,2".
            doc.RunScriptLine(QStringLiteral("TR040%1,%2").arg(80 + row).arg(row % 10));
            doc.RunScriptLine(u"TL030°C");
            if (row % 5 == 0)
                doc.RunScriptLine(u"RA180001");
            doc.RunScriptLine(u"NL");
        }
    }
}

void BM_RenderPdf(benchmark::State& state) {
    quarin::reports::PageDocument doc;
    BuildDocument(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = quarin::reports::WritePdf(doc, path);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!ok)
            state.SkipWithError("PDF not written");
    }
    const double pages = doc.PageCount();
    state.counters["pages"] = pages;
    // totalMs sums the iterations, hence both divisions: 3,000 ms over 3 iterations and 100 pages
    // is 10 ms per page.
    state.counters["ms_per_page"] = totalMs / static_cast<double>(state.iterations()) / pages;
    // The iterations share one path, so this is the size of the last file, read before dir deletes
    // its folder on return.
    state.counters["bytes_per_page"] = static_cast<double>(QFileInfo(path).size()) / pages;
}
BENCHMARK(BM_RenderPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayoutDocument(benchmark::State& state) {
    for (auto _ : state) {
        quarin::reports::PageDocument doc;
        BuildDocument(doc);
        benchmark::DoNotOptimize(doc.PageCount());
    }
}
BENCHMARK(BM_LayoutDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarin::bench::RunRegisteredBenchmarks<QGuiApplication>(argc, argv);
}
