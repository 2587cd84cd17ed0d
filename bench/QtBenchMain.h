// The main function of the benchmarks that need the application object (windows off screen).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui/App.h"

inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat::App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
