// Bosses in the running game, in the boss arena: a frame of each boss's special attack (the
// tornado's target draws and strikes, the barrage's rockets and blasts, the teleport's mesh point,
// path check and warp) with the whole step around it, the heaviest arena frame (the barrage, twelve
// ordinary enemies and the character firing), making a boss with its bar, and 1,000 rage meters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Battle/BossSpawner.h"
#include "Battle/Enemy/BossHelpers/RageMeter.h"
#include "Battle/Enemy/ClassHelpers/TeleportingBossSpecialBehaviour.h"
#include "Battle/Enemy/EnemyController.h"
#include "Battle/Enemy/EnemyControlles/TeleportingBoss.h"
#include "Battle/Enemy/EnemyTemplates.h"
#include "GameScene.h"
#include "UI/BossHealthBar.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveLocation.h"
#include "engine/ui/Button.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
const std::string kSubArea = "Game/Battle/Level/w1-a3-s3";

// The game on a copy of the data whose first world's third area is the boss arena alone, with a
// save that has every tutorial done, sturdy clothing, weak guns and the given boss next.
struct Arena {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dungeon-bench-boss-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Scene> scene;
    GameSceneRefs refs;

    explicit Arena(int bossIndex) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "save");
        std::filesystem::copy(GAME_DATA_DIR, dir / "data", std::filesystem::copy_options::recursive);
        const auto worldsPath = dir / "data" / "levels" / "worlds.json";
        nlohmann::json worlds = nlohmann::json::parse(std::ifstream(worldsPath));
        worlds["worlds"][0][2] = {"w1-a3-s3"};
        worlds["replacedFirstWorld"][2] = {"w1-a3-s3"};
        worlds["subAreas"]["w1-a3-s3"]["enemies"] = nlohmann::json::array();
        worlds["subAreas"]["w1-a3-s3"]["killTarget"] = 1;
        std::ofstream(worldsPath) << worlds.dump();
        nlohmann::json save =
            nlohmann::json::parse(std::ifstream(std::string(GAME_DATA_DIR) + "/../tests/fixtures/save/boss.json"));
        save["values"]["indexBoss"]["value"] = bossIndex;
        std::ofstream(engine::save::SaveFilePath(dir / "save")) << save.dump();

        engine::Log::StartCapture();
        ResetGameStatics();
        engine::Time::Reset();
        engine::Random::InitState(1);
        engine::NavMeshSurface::SetSynchronousUpdates(true);
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        GameSceneConfig config;
        config.dataDir = dir / "data";
        config.saveDir = dir / "save";
        refs = BuildGameScene(*scene, config);
        for (int i = 0; i < 100 && !refs.game->ActiveInHierarchy(); ++i) Frames(1);
        Frames(3);
        scene->Find("Game/LobbyCanvas/BattleButton")->GetComponent<engine::ui::Button>()->Press();
        Frames(160);  // the boss shot and the start of the countdown
    }
    ~Arena() {
        scene.reset();
        ResetGameStatics();
        engine::NavMeshSurface::SetSynchronousUpdates(false);
        engine::Log::StopCapture();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }
    RageMeter* Rage() {
        auto meters = scene->FindObjectsOfType<RageMeter>();
        return meters.empty() ? nullptr : meters.front();
    }
    EnemyController* Boss() {
        for (EnemyController* c : scene->FindObjectsOfType<EnemyController>())
            if (c->GetEnemyType() == EnemyType::Boss) return c;
        return nullptr;
    }
    // Runs the fight on until the boss is in its special attack, then a second more of it.
    bool ToSpecialAttack() {
        for (int i = 0; i < 60 * 20; ++i) {
            EnemyController* boss = Boss();
            if (boss && boss->CurrentState() == EnemyState::SpecialAttack) {
                Frames(60);
                return true;
            }
            Frames(1);
        }
        return false;
    }
};

// Frame times of the loop, reported as the mean and the 99th percentile in milliseconds.
void TimedFrames(benchmark::State& state, Arena& arena) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        arena.scene->Step(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (double v : ms) sum += v;
    state.counters["mean_ms"] = ms.empty() ? 0.0 : sum / double(ms.size());
    state.counters["p99_ms"] = ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
}
}  // namespace

// The whole game step during the special attack of boss 0 (melee) or 1 (shooter); 240 frames, all
// inside the 8 s of rage.
static void BM_BossSpecialAttackFrame(benchmark::State& state) {
    Arena arena(int(state.range(0)));
    if (!arena.ToSpecialAttack()) {
        state.SkipWithError("the boss never reached its special attack");
        return;
    }
    TimedFrames(state, arena);
}
BENCHMARK(BM_BossSpecialAttackFrame)->DenseRange(0, 1)->Iterations(240)->Unit(benchmark::kMicrosecond);

// The teleporting boss's special attack is one tick: a mesh point away from it, the path check,
// the teleport weapon's shot and the warp. Here that tick runs in every measured frame, beside the
// whole game step (its weapon reloads between real teleports, so most ticks make no burst).
static void BM_TeleportTickAndFrame(benchmark::State& state) {
    Arena arena(2);
    arena.Frames(60);
    auto* boss = dynamic_cast<TeleportingBoss*>(arena.Boss());
    if (!boss || !boss->_navigation.Get() || !boss->_teleportWeapon.Get()) {
        state.SkipWithError("no teleporting boss with its navigation and teleport weapon");
        return;
    }
    TeleportingBossSpecialBehaviour teleport(boss->_navigation.Get(), boss->_teleportWeapon.Get());
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(teleport.SpecialAttack(EnemyState::SpecialAttack));
        arena.scene->Step(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (double v : ms) sum += v;
    state.counters["mean_ms"] = ms.empty() ? 0.0 : sum / double(ms.size());
    state.counters["p99_ms"] = ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
}
BENCHMARK(BM_TeleportTickAndFrame)->Iterations(240)->Unit(benchmark::kMicrosecond);

// The shooter's barrage with twelve ordinary enemies around the character, chasing and firing,
// and the character firing back: the whole headless game step.
static void BM_HeaviestBossArenaFrame(benchmark::State& state) {
    Arena arena(1);
    engine::GameObject* sub = arena.scene->Find(kSubArea);
    if (!sub) {
        state.SkipWithError("no boss arena");
        return;
    }
    const char* kinds[] = {"Normal", "NormalRifle", "NormalMelee", "Fat"};
    for (int i = 0; i < 12; ++i) {
        EnemyPlacement placement;
        placement.kind = kinds[i % 4];
        const float angle = float(i) * 6.2831853f / 12.0f;
        placement.position = {6.5f * std::sin(angle), 0.0f, 6.5f * std::cos(angle)};
        placement.position.z = std::clamp(placement.position.z, -6.0f, 30.0f);
        EnemyTemplates::Spawn(*arena.scene, &sub->transform(), placement, "w1-a3-s3");
    }
    if (!arena.ToSpecialAttack()) {
        state.SkipWithError("the shooter never reached its barrage");
        return;
    }
    TimedFrames(state, arena);
}
BENCHMARK(BM_HeaviestBossArenaFrame)->Iterations(240)->Unit(benchmark::kMicrosecond);

// A boss from its template with its rig, ragdoll, weapons and pools, and its bar popup.
static void BM_CreateBoss(benchmark::State& state) {
    Arena arena(int(state.range(0)));
    engine::GameObject* spawn = arena.scene->Find(kSubArea + "/BossSpawnPoint");
    auto spawners = arena.scene->FindObjectsOfType<BossSpawner>(true);
    UIFactory* factory = arena.scene->Find("Game/Managers/UIFactory")->GetComponent<UIFactory>();
    if (!spawn || spawners.empty() || !factory) {
        state.SkipWithError("no boss spawn point, spawner or popup factory");
        return;
    }
    // The arena's own boss goes first, so every made boss is the only one.
    if (EnemyController* boss = arena.Boss()) arena.scene->Destroy(&boss->gameObject());
    if (BossHealthBar* bar = spawners.front()->BossHealthBar()) bar->DestroyPopup();
    arena.Frames(2);
    for (auto _ : state) {
        engine::GameObject* boss = spawners.front()->CreateNewBoss(&spawn->transform(), factory);
        state.PauseTiming();
        if (BossHealthBar* bar = spawners.front()->BossHealthBar()) bar->DestroyPopup();
        if (boss) arena.scene->Destroy(boss);
        arena.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateBoss)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// 1,000 rage meters filling, advanced one frame of an otherwise empty scene.
static void BM_ThousandRageMetersOneFrame(benchmark::State& state) {
    engine::Time::Reset();
    engine::Scene scene;
    scene.MakeCurrent();
    for (int i = 0; i < 1000; ++i) {
        auto* meter = scene.CreateGameObject("Rage")->AddComponent<RageMeter>();
        meter->Init(nullptr);
        meter->StartRageMeter();
    }
    scene.Step(kFrame);
    for (auto _ : state) scene.Step(kFrame);
}
BENCHMARK(BM_ThousandRageMetersOneFrame)->Unit(benchmark::kMicrosecond);

// The empty scene's own frame, to subtract from the one above.
static void BM_EmptySceneOneFrame(benchmark::State& state) {
    engine::Time::Reset();
    engine::Scene scene;
    scene.MakeCurrent();
    scene.Step(kFrame);
    for (auto _ : state) scene.Step(kFrame);
}
BENCHMARK(BM_EmptySceneOneFrame)->Unit(benchmark::kMicrosecond);
