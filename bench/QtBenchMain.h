// The main function of the benchmarks that need the application object (windows off screen).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui/App.h"

// start runs once the application object is there (a benchmark of frames installs the
// program's hosts in it, as the program does at start).
inline int RunOffscreenBenchmarks(int argc, char** argv, void (*start)() = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat::App app(argc, argv);
    if (start) start();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
