/*
 * Times three pieces of start-up work separately: synthesising the clips, drawing the sprites and
 * building the canvases. The first two read their data files inside the timed part, while the
 * canvas benchmark registers its templates once beforehand and times only the building. The sprite
 * atlas is shared by the whole process, so it is reset before each sprite pass.
 */
#include <benchmark/benchmark.h>

#include "ScriptableObject/Icons.h"
#include "UI/Screens.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/SpriteAtlas.h"

// Start-up work of the shell: every game clip synthesised from data/audio.json.
static void BM_SynthesiseGameClips(benchmark::State& state) {
    size_t clips = 0;
    for (auto _ : state) {
        engine::ClipLibrary library;
        library.LoadFile(std::string(GAME_DATA_DIR) + "/audio.json");
        clips = library.Count();
        benchmark::DoNotOptimize(clips);
    }
    state.counters["clips"] = double(clips);
}
BENCHMARK(BM_SynthesiseGameClips)->Unit(benchmark::kMillisecond);

// The icon and screen sprites drawn into a fresh atlas.
static void BM_GenerateIconAndScreenSprites(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        state.PauseTiming();
        // Reset inside the pause: the atlas outlives the scene, and sprites left from the last
        // pass would otherwise still be in it.
        engine::ui::SpriteAtlas::Shared().Reset();
        engine::Scene scene;
        auto* icons = scene.CreateGameObject("Icons")->AddComponent<Icons>();
        state.ResumeTiming();
        icons->LoadFile(std::string(GAME_DATA_DIR) + "/icons.json");
        RegisterScreenTemplates(GAME_DATA_DIR);
        benchmark::DoNotOptimize(icons);
    }
    state.counters["sprites"] = double(engine::ui::SpriteAtlas::Shared().Names().size());
}
BENCHMARK(BM_GenerateIconAndScreenSprites)->Unit(benchmark::kMillisecond);

// Building the five canvases of the game from their templates.
static void BM_BuildGameCanvases(benchmark::State& state) {
    RegisterScreenTemplates(GAME_DATA_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>();
        state.ResumeTiming();
        GameCanvases canvases = BuildGameCanvases(*scene, nullptr);
        benchmark::DoNotOptimize(canvases.lobby.canvas);
        state.PauseTiming();
        // Destroyed explicitly while the timer is paused; left to the end of the pass, the
        // teardown would be counted as building.
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildGameCanvases)->Unit(benchmark::kMicrosecond);
