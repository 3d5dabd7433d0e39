// Templates are edited by users and read from files: any template must run
// to its end or stop with an error naming a line of the script, on a
// measurement with rows, a curve block and a comment to draw on.
#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/cp1252.h"
#include "base/text_helpers.h"
#include "base/translator.h"
#include "reports/page_document.h"
#include "reports/report_measurement.h"
#include "reports/template_interpreter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

namespace {

quarin::reports::ReportMeasurement Measurement() {
    quarin::records::StoredMeasurement m;
    m.row.Messart = 122;
    m.row.Messnr = QStringLiteral("H12226");
    m.row.Kommentar = QStringLiteral("Zeile 1\r\nZeile 2");
    m.row.Typname = QStringLiteral("TD6 Druckmonitor");
    m.row.tStrings = QStringLiteral(
        "Values    : 3\r\nDuration  : 60\r\nDecimal   : 1\r\nUnits     : mbar\r\nh\r\nmbar\r\n"
        "N Zeit\r\n  110:00:00  21,5      10\r\n  210:00:10 -999,0      20\r\n"
        "  310:00:20   0,0      30");
    for (int nr = 1; nr <= 30; ++nr) {
        quarin::records::ValueRow row;
        row.Nr = nr;
        row.Bezeichnung = QStringLiteral("Wert %1").arg(nr);
        row.Wert = nr % 7 == 0 ? QStringLiteral("---") : QString::number(nr * 1.5, 'f', 1);
        row.Einheit = nr % 5 == 0 ? QStringLiteral("h") : QStringLiteral("mbar");
        m.values.push_back(row);
    }
    return quarin::reports::ReportMeasurementOf(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const quarin::reports::ReportMeasurement measurement = Measurement();
    static const quarin::KeyTranslator texts;
    static const quarin::CompanyPrintData company;
    const QString text = quarin::DecodeCp1252(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QStringList lines = quarin::SplitTextLines(text);
    // The blocks are the input itself, so blocks inserting blocks are tried too.
    const quarin::reports::TemplateBlocks blocks{text, text};
    const quarin::reports::ReportEnvironment environment{texts, company, QString()};
    quarin::reports::PageDocument doc;
    const auto error = quarin::reports::RunTemplate(doc, lines, measurement, environment, blocks);
    if (error && (error->line < 1 || error->column < 1))
        std::abort();
    if (doc.PageCount() < 1)
        std::abort();
    return 0;
}
