// Report scripts come from template files users edit: any line must lay out
// or be ignored, and the resulting pages must draw and save.
#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/cp1252.h"
#include "reports/page_document.h"
#include "reports/page_file.h"
#include "reports/page_output.h"
#include "reports/report_script.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text widths need fonts, and fonts a GUI application for the whole run.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString script = quarin::DecodeCp1252(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    quarin::reports::PageDocument doc;
    quarin::reports::RunScript(doc, script);
    if (doc.PageCount() < 1)
        std::abort();
    quarin::reports::RenderPageImage(doc, 0, 8);
    quarin::reports::RenderPageImage(doc, doc.PageCount() - 1, 8);

    const QByteArray saved = quarin::reports::PageFileBytes(doc);
    quarin::reports::PageDocument loaded;
    if (quarin::reports::ReadPageFile(saved, loaded) != quarin::reports::page_file_error::kNone)
        std::abort();
    if (quarin::reports::PageFileBytes(loaded) != saved)
        std::abort();
    return 0;
}
