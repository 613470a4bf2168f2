/*
 * Runs the registered benchmarks with logging cut to errors unless GAME_FRAME_PHASES is set, even
 * to 0; an unrecognised argument ends it with status 1.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // GAME_FRAME_PHASES's figures are information lines.
    engine::Log::SetPrintLevel(std::getenv("GAME_FRAME_PHASES") ? engine::LogLevel::Info : engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
