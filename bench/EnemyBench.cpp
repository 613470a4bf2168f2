// Enemies in the test level: the frame with twelve of them idle or chasing, hits with and
// without the ally alert, a death with its drops, pickups in flight, floating texts, making and
// waking a sub-area's enemies, and an end panel's activation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "Bank.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleTextDisplayer.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleObject.h"
#include "Battle/CollectibleTemplates.h"
#include "Battle/Enemy/EnemyHealth.h"
#include "Battle/Enemy/EnemyShooter.h"
#include "Battle/Enemy/EnemyTemplates.h"
#include "Battle/Enemy/KeyDrop.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "GlobalEventManager.h"
#include "ObjectPooler.h"
#include "UI/BattleEndPanel.h"
#include "UI/EndPanelTemplates.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsLayers.h"
#include "../tests/support/TestLevel.h"
#include "AllocationCount.h"

namespace {

class NoDirectionBullet : public IBullet {
public:
    void Initialize(BulletFactory*, ItemType) override {}
    void SelfDestroy() override {}
    glm::vec3 Position() const override { return {0, 1, 0}; }
    glm::vec3 Direction() const override { return {0, 0, 1}; }
    bool IsExplosion() const override { return false; }
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return nullptr; }
    ItemType PlayerWeaponType() const override { return ItemType::Pistol; }
};

struct World {
    std::unique_ptr<engine::Scene> scene;
    engine::GameObject* area = nullptr;
    PlayerController* player = nullptr;
    CollectibleInventory* store = nullptr;
    std::vector<EnemyShooter*> enemies;

    World() {
        engine::Time::Reset();
        engine::Log::StartCapture();
        GlobalEventManager::ResetForTests();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        std::ifstream layers(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(layers));
        if (!engine::RigProfile::Find("enemy")) engine::RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
        EnemyDataTable::Load(std::string(GAME_DATA_DIR) + "/enemies.json");
        // The enemies hold their real weapons, firing real bullets, as in a sub-area.
        WeaponTemplates::Register(GAME_DATA_DIR);
        EnemyTemplates::RegisterTypes(nullptr);
        CollectibleTemplates::Register();
        EndPanelTemplates::Register(GAME_DATA_DIR, nullptr);
        TestLevel::Load().Spawn(*scene);
        auto* surface = scene->CreateGameObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
        surface->layerMask = 1u << 12;
        surface->BuildNavMesh();
        auto* pools = scene->CreateGameObject("Pools");
        pools->SetActive(false);
        auto* pooler = pools->AddComponent<ObjectPooler>();
        pooler->pools = {{ObjectPooler::DamageText, CollectibleTemplates::DamageText, 24},
                         {ObjectPooler::BloodHit, CollectibleTemplates::BloodHit, 16}};
        pools->SetActive(true);
        auto* services = scene->CreateGameObject("Services");
        store = services->AddComponent<CollectibleInventory>();
        store->_prefabs = Prefabs({CollectibleTemplates::Money, CollectibleTemplates::Keys, CollectibleTemplates::LootboxLvlUp});
        store->Construct(services->AddComponent<Bank>());
        store->Init(nullptr);
        BattleLevelManager::SetBulletsParent(&scene->CreateGameObject("Bullets")->transform());
        area = scene->CreateGameObject("Area");
        store->SetNewRootArea(&area->transform());
        auto* p = scene->CreateGameObject("Player");
        p->transform().SetPosition({16, 0, 16});
        player = p->AddComponent<PlayerController>();
        auto* health = p->AddComponent<PlayerHealth>();
        health->SetMaxValue(500);
        health->SetIsDead(false);
        player->_health = health;
        PlayerController::Instance = player;
    }
    ~World() {
        scene.reset();
        PlayerController::Instance.Reset();
        CollectibleInventory::Instance.Reset();
        ObjectPooler::instance.Reset();
        BattleLevelManager::ResetForTests();
        GlobalEventManager::ResetForTests();
        engine::Log::StopCapture();
    }
    void Spawn(int count, float z = -16.0f, EnemyState start = EnemyState::Idle) {
        for (int i = 0; i < count; ++i) {
            EnemyPlacement placement;
            placement.kind = "Normal";
            placement.state = start;
            placement.position = {-16.0f + (i % 6) * 2.5f, 0.0f, z + (i / 6) * 3.0f};
            engine::GameObject* go = EnemyTemplates::Spawn(*scene, &area->transform(), placement, "bench");
            enemies.push_back(go->GetComponent<EnemyShooter>());
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60.0f);
    }
};

void BM_EnemyFrameIdle(benchmark::State& state) {
    World w;
    w.Spawn(12);
    w.Frames(3);
    for (auto _ : state) w.Frames(1);
}
BENCHMARK(BM_EnemyFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_EnemyFrameChasing(benchmark::State& state) {
    World w;
    w.Spawn(12);
    w.Frames(3);
    w.player->transform().SetPosition({-10, 0, -5});
    for (EnemyShooter* e : w.enemies) e->OnAllyDamagedInAggroRadius();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.05f;
        w.player->transform().SetPosition({-10.0f + std::sin(t) * 4.0f, 0, -5.0f});
        w.Frames(1);
    }
}
BENCHMARK(BM_EnemyFrameChasing)->Unit(benchmark::kMicrosecond);

// The AI and navigation alone of the frames above: the enemies' behaviour ticks (searches,
// state changes, MovingToTarget, aiming), their body moves and the agents' step, timed by the
// engine's profile zones. The benchmark's time is that share per frame; the counters split it and
// say how many of the enemies were in each state.
struct AiShare {
    engine::ProfileZone* tick = engine::ProfileZone::Find("EnemyController.Tick");
    engine::ProfileZone* body = engine::ProfileZone::Find("EnemyNavigation.BodyMove");
    engine::ProfileZone* nav = engine::ProfileZone::Find("NavScene.Step");
    double tickNs = 0, bodyNs = 0, navNs = 0, entries = 0;
    double states[6] = {};
    int64_t frames = 0;

    explicit AiShare(benchmark::State& state) {
        if (!tick || !body || !nav) state.SkipWithError("a profile zone of the enemies' frame is missing");
        engine::ProfileZone::SetEnabled(true);
    }
    bool Ready() const { return tick && body && nav; }
    ~AiShare() { engine::ProfileZone::ResetAll(); }

    void Frame(benchmark::State& state, World& w) {
        if (!Ready()) return;
        engine::ProfileZone::ClearAll();
        w.Frames(1);
        double t = double(tick->Nanoseconds()), b = double(body->Nanoseconds()), n = double(nav->Nanoseconds());
        tickNs += t;
        bodyNs += b;
        navNs += n;
        entries += double(tick->Entries() + body->Entries() + nav->Entries());
        ++frames;
        for (EnemyShooter* e : w.enemies) states[int(e->CurrentState())] += 1.0;
        state.SetIterationTime((t + b + n) * 1e-9);
    }
    void Report(benchmark::State& state, size_t enemies) const {
        double f = double(std::max<int64_t>(frames, 1));
        state.counters["tick_us"] = tickNs / f * 1e-3;
        state.counters["body_us"] = bodyNs / f * 1e-3;
        state.counters["nav_us"] = navNs / f * 1e-3;
        // Each timed stretch also holds one BM_ProfileScopeCost.
        state.counters["timed"] = entries / f;
        static constexpr const char* names[] = {"idle", "patrol", "chase", "attack"};
        for (int i = 0; i < 4; ++i) state.counters[names[i]] = states[i] / (f * double(std::max<size_t>(enemies, 1)));
    }
};

void BM_EnemyAiIdle(benchmark::State& state) {
    World w;
    w.Spawn(12);
    w.Frames(3);
    AiShare share(state);
    for (auto _ : state) share.Frame(state, w);
    share.Report(state, w.enemies.size());
}
BENCHMARK(BM_EnemyAiIdle)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EnemyAiPatrol(benchmark::State& state) {
    World w;
    w.Spawn(12, -16.0f, EnemyState::Patrol);
    w.Frames(3);
    AiShare share(state);
    for (auto _ : state) share.Frame(state, w);
    share.Report(state, w.enemies.size());
}
BENCHMARK(BM_EnemyAiPatrol)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The player runs a loop of the southern half at the character's speed, far enough ahead that
// the pack keeps chasing (the counters show the share that caught up and attacks).
void BM_EnemyAiChasing(benchmark::State& state) {
    World w;
    w.Spawn(12);
    w.Frames(3);
    for (EnemyShooter* e : w.enemies) e->OnAllyDamagedInAggroRadius();
    w.Frames(1);
    AiShare share(state);
    const glm::vec2 centre(0.0f, -9.5f), radii(16.0f, 8.0f);
    const float speed = 4.0f;  // the character's run
    float angle = 0.0f;
    for (auto _ : state) {
        angle += speed / 12.0f / 60.0f;
        w.player->transform().SetPosition({centre.x + std::cos(angle) * radii.x, 0.0f, centre.y + std::sin(angle) * radii.y});
        share.Frame(state, w);
    }
    share.Report(state, w.enemies.size());
}
BENCHMARK(BM_EnemyAiChasing)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame of BM_EnemyFrameChasing: the player sways within reach, so the pack chases and shoots.
void BM_EnemyAiChaseAndAttack(benchmark::State& state) {
    World w;
    w.Spawn(12);
    w.Frames(3);
    w.player->transform().SetPosition({-10, 0, -5});
    for (EnemyShooter* e : w.enemies) e->OnAllyDamagedInAggroRadius();
    AiShare share(state);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.05f;
        w.player->transform().SetPosition({-10.0f + std::sin(t) * 4.0f, 0, -5.0f});
        share.Frame(state, w);
    }
    share.Report(state, w.enemies.size());
}
BENCHMARK(BM_EnemyAiChaseAndAttack)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What timing one stretch adds to it (two clock reads), to read the shares above against.
void BM_ProfileScopeCost(benchmark::State& state) {
    static engine::ProfileZone zone("Bench.Empty");
    engine::ProfileZone::SetEnabled(true);
    for (auto _ : state) {
        engine::ProfileScope timed(zone);
        benchmark::ClobberMemory();
    }
    engine::ProfileZone::ResetAll();
}
BENCHMARK(BM_ProfileScopeCost);

// Every hit meets the same world: twelve idle enemies, woken, none alerted yet. Reusing one
// pack would time later hits in a busier world (the alerted pack reaches the player and shoots).
// The hit lands where a bullet's lands it: in the physics phase, right after the step has moved
// the bodies and delivered the contacts (a bullet hits through its trigger contact), not after
// the frame has ended. The time is that one call's own wall time, read around it (no pause and
// resume clock reads inside it); cpu_us is the thread's CPU time of the same call.
// `livedFrames` is how long the pack stood before the hit: a player meets a pack that has stood
// for seconds (every shipped placement is idle), the fresh pack is hit in its first tick.
void HitWithAllyAlert(benchmark::State& state, int livedFrames) {
    World w;
    NoDirectionBullet b;
    EnemyHealth* target = nullptr;
    double wall = 0.0, cpuNs = 0.0, allocs = 0.0;
    std::vector<double> walls;
    const engine::HookId hook = w.scene->AddHook(engine::FramePhase::Physics, [&] {
        if (!target) return;
        EnemyHealth* h = std::exchange(target, nullptr);
        const long a0 = BenchAllocationCount();
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const auto t0 = std::chrono::steady_clock::now();
        h->TakeDamage(1, false, &b);
        const auto t1 = std::chrono::steady_clock::now();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        allocs += double(BenchAllocationCount() - a0);
        wall = std::chrono::duration<double>(t1 - t0).count();
        cpuNs += double(c1.tv_sec - c0.tv_sec) * 1e9 + double(c1.tv_nsec - c0.tv_nsec);
    }, 1);  // after the world's step (order 0)
    for (auto _ : state) {
        for (engine::Transform* t : w.area->transform().Children()) w.scene->Destroy(&t->gameObject());
        w.enemies.clear();
        w.Spawn(12);
        w.Frames(livedFrames);
        target = w.enemies[0]->_health.Get();
        while (target) w.Frames(1);  // up to the next frame with a fixed step
        state.SetIterationTime(wall);
        walls.push_back(wall);
    }
    w.scene->RemoveHook(hook);
    state.counters["cpu_us"] = cpuNs * 1e-3 / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["allocs"] = allocs / double(std::max<int64_t>(state.iterations(), 1));
    // The mean above takes in every preempted or interrupted hit on a shared machine.
    std::sort(walls.begin(), walls.end());
    if (!walls.empty()) {
        state.counters["median_us"] = walls[walls.size() / 2] * 1e6;
        state.counters["p90_us"] = walls[walls.size() * 9 / 10] * 1e6;
    }
}
void BM_HitWithAllyAlert(benchmark::State& state) { HitWithAllyAlert(state, 3); }
void BM_HitWithAllyAlertLivedPack(benchmark::State& state) { HitWithAllyAlert(state, 180); }
// Each iteration builds a pack (a few ms), so the count is fixed; HIT_ITERATIONS sets another
// (a run under callgrind counts the instructions of 20 hits in a few minutes).
int64_t HitIterations() {
    const char* n = std::getenv("HIT_ITERATIONS");
    return n && std::atoll(n) > 0 ? std::atoll(n) : 400;
}
BENCHMARK(BM_HitWithAllyAlert)->UseManualTime()->Iterations(HitIterations())->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitWithAllyAlertLivedPack)->UseManualTime()->Iterations(HitIterations())->Unit(benchmark::kMicrosecond);

void BM_HitWithoutAllyAlert(benchmark::State& state) {
    World w;
    w.Spawn(12);
    w.Frames(3);
    EnemyHealth* h = w.enemies[0]->_health.Get();
    NoDirectionBullet b;
    h->TakeDamage(1, false, &b);  // the alert of this frame is spent
    for (auto _ : state) {
        h->TakeDamage(1, false, &b);
        if (h->health < 10) h->Heal(1000000);
    }
}
BENCHMARK(BM_HitWithoutAllyAlert)->Unit(benchmark::kMicrosecond);

void BM_DeathWithRagdollAndPickups(benchmark::State& state) {
    World w;
    NoDirectionBullet b;
    for (auto _ : state) {
        state.PauseTiming();
        w.enemies.clear();
        w.Spawn(1);
        w.Frames(2);
        engine::Random::ScriptInts({0});  // a money drop: three coins, plus two keys below
        EnemyShooter* e = w.enemies[0];
        if (auto* k = e->_keyDrop.Get()) k->_keyCount = 2;
        state.ResumeTiming();
        e->_health->TakeDamage(1000000, false, &b);
        state.PauseTiming();
        for (engine::Transform* t : w.area->transform().Children()) w.scene->Destroy(&t->gameObject());
        w.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeathWithRagdollAndPickups)->Unit(benchmark::kMicrosecond);

void BM_PickupsInFlight(benchmark::State& state) {
    World w;
    w.player->transform().SetPosition({0, 0, 0});
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<engine::Handle<CollectibleObject>> flying;
        for (int i = 0; i < 30; ++i) {
            w.store->SpawnCollectibleObject(CollectibleType::Money, {float(i % 6) * 3.0f - 8.0f, 0.0f, -12.0f});
        }
        for (engine::Transform* t : w.area->transform().Children())
            if (auto* c = t->gameObject().GetComponent<CollectibleObject>()) {
                c->SuckObject(&w.player->transform());
                flying.emplace_back(c);
            }
        state.ResumeTiming();
        for (int f = 0; f < 10; ++f) w.scene->Step(1.0f / 60.0f);
        state.PauseTiming();
        for (engine::Transform* t : w.area->transform().Children()) w.scene->Destroy(&t->gameObject());
        for (auto& h : flying)
            if (h) w.scene->Destroy(&h->gameObject());
        w.Frames(1);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(double(state.iterations() * 10));
}
BENCHMARK(BM_PickupsInFlight)->Unit(benchmark::kMicrosecond);

void BM_DamageTextSpawn(benchmark::State& state) {
    World w;
    w.Frames(1);
    int i = 0;
    for (auto _ : state) {
        ++i;
        BattleTextDisplayer::DisplayDamageTextInWorld({float(i % 5), 0, 0}, 28, (i & 7) == 0);
    }
}
BENCHMARK(BM_DamageTextSpawn)->Unit(benchmark::kMicrosecond);

// One frame with 20 damage texts showing (each lives 0.55 s; the set is renewed before any ends).
// The frame is the whole step of the bench level, so BM_BenchLevelFrame is its floor.
void BM_TwentyLiveDamageTextsFrame(benchmark::State& state) {
    World w;
    w.Frames(1);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 20; ++i) BattleTextDisplayer::DisplayDamageTextInWorld({float(i % 5), 0, float(i / 5)}, 28, i == 0);
            state.ResumeTiming();
        }
        w.scene->Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TwentyLiveDamageTextsFrame)->Unit(benchmark::kMicrosecond);

void BM_BenchLevelFrame(benchmark::State& state) {
    World w;
    w.Frames(1);
    for (auto _ : state) w.scene->Step(1.0f / 60.0f);
}
BENCHMARK(BM_BenchLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_MakeAndWakeTwelveEnemies(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        w.enemies.clear();
        w.Spawn(12);
        w.Frames(2);  // started, then woken
        state.PauseTiming();
        for (engine::Transform* t : w.area->transform().Children()) w.scene->Destroy(&t->gameObject());
        w.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MakeAndWakeTwelveEnemies)->Unit(benchmark::kMillisecond);

void BM_EndPanelActivateWithThreeIcons(benchmark::State& state) {
    World w;
    w.store->AddCollectedItem(CollectibleType::Money, 3);
    w.store->AddCollectedItem(CollectibleType::Keys, 2);
    w.store->AddCollectedItem(CollectibleType::LootboxLvlUp, 1);
    w.store->CalculateRewards();
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* go = w.scene->Instantiate(EndPanelTemplates::Victory);
        auto* panel = go->GetComponent<BattleEndPanel>();
        state.ResumeTiming();
        panel->Activate();
        state.PauseTiming();
        w.scene->Destroy(go);
        w.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EndPanelActivateWithThreeIcons)->Unit(benchmark::kMicrosecond);

}  // namespace
