#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

namespace quarin::bench {

// The main of a benchmark program that only runs its registered benchmarks
// inside a Qt application of type `App`. Painting benchmarks need a
// QGuiApplication; without a display they paint offscreen.
template <typename App>
int RunRegisteredBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quarin::bench
