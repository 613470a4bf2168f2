/*
 * Measures a whole headless start by building the game scene, stepping it until the game object
 * becomes active, and stepping once more. Game statics and time outlive a scene, so both are reset
 * before each build. The save directory is cleared before and after the loop, not between passes.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "GameManager.h"
#include "GameScene.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

// Headless start: building the scene, the loader's frames and the first mode switch.
static void BM_HeadlessStartToFirstMode(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "dungeon-bench-startup";
    std::filesystem::remove_all(dir);
    for (auto _ : state) {
        ResetGameStatics();
        engine::Time::Reset();
        auto scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        GameSceneConfig config;
        config.dataDir = GAME_DATA_DIR;
        config.saveDir = dir;
        GameSceneRefs refs = BuildGameScene(*scene, config);
        int frames = 0;
        // The limit of 100 frames ends the wait if the game object never becomes active.
        while (!refs.game->ActiveInHierarchy() && frames < 100) {
            scene->Step(1.0f / 60.0f);
            ++frames;
        }
        scene->Step(1.0f / 60.0f);  // ServiceInstaller's first frame picks the mode
        benchmark::DoNotOptimize(GameManager::GameMode);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToFirstMode)->Unit(benchmark::kMillisecond);
