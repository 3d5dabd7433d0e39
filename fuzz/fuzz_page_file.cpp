// Page files come from disk and mail: any bytes must load to a partial
// document or an error number, draw without crashing, and what was loaded
// must save and load again unchanged.
#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "reports/page_document.h"
#include "reports/page_file.h"
#include "reports/page_output.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts need a GUI application; it lives for the whole run.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    quarin::reports::PageDocument doc;
    quarin::reports::ReadPageFile(bytes, doc);
    for (int i = 0; i < doc.PageCount() && i < 4; ++i)
        quarin::reports::RenderPageImage(doc, i, 8);

    const QByteArray saved = quarin::reports::PageFileBytes(doc);
    quarin::reports::PageDocument again;
    if (quarin::reports::ReadPageFile(saved, again) != quarin::reports::page_file_error::kNone)
        std::abort();
    if (quarin::reports::PageFileBytes(again) != saved)
        std::abort();
    return 0;
}
