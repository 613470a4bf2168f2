// The battle run: sub-area builds, level data reading, firing, bullet flight, the pool, and a
// headless minute of a sub-area under fire.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/LevelContent.h"
#include "Battle/Weapons/Weapon.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "ScriptableObject/AreaData.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"

using namespace engine;

namespace {

// Fills the layer table from the data folder. The benchmarks call it before they build a scene or
// read levels. The parser throws if the file is missing or malformed.
void LoadLayers() {
    std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
    PhysicsLayers::LoadFromJson(nlohmann::json::parse(in));
}

// The sub-area of each layout: tutorial yard, then the first sub-area using each other layout.
const char* const kLayoutSubAreas[] = {"tutorial-1", "w1-a1-s1", "w1-a1-s2", "w1-a2-s2", "w1-a2-s3", "w1-a3-s3"};
// Parallel to kLayoutSubAreas: the benchmark argument indexes both arrays, so 3 builds w1-a2-s2
// and is labelled divided. A new layout needs an entry in both and a wider DenseRange below.
const char* const kLayoutNames[] = {"yard", "hall", "pillars", "divided", "zigzag", "arena"};

// Times creating a sub-area together with baking its navigation mesh. The scene and the surface
// are made once and reused by all iterations.
void BM_BuildSubArea(benchmark::State& state) {
    Time::Reset();
    LoadLayers();
    Scene scene;
    scene.MakeCurrent();
    LevelContent::Load(GAME_DATA_DIR);
    auto* surface = scene.CreateGameObject("Nav")->AddComponent<NavMeshSurface>();
    // A mask with bit 12 alone (4096), so the bake takes in that one layer.
    surface->layerMask = 1u << 12;
    const std::string name = std::string("SubArea/") + kLayoutSubAreas[state.range(0)];
    for (auto _ : state) {
        GameObject* go = scene.Instantiate(name);
        benchmark::DoNotOptimize(surface->BuildNavMesh());
        // Destroying the sub-area and the step after it run with the timer stopped, so the next
        // build starts without the last one and the clean-up stays out of the figure.
        state.PauseTiming();
        scene.Destroy(go);
        scene.Step(0.02f);
        state.ResumeTiming();
    }
    state.SetLabel(kLayoutNames[state.range(0)]);
}
BENCHMARK(BM_BuildSubArea)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ReadAndCheckLevelFiles(benchmark::State& state) {
    LoadLayers();
    for (auto _ : state) benchmark::DoNotOptimize(LevelContent::Load(GAME_DATA_DIR));
}
BENCHMARK(BM_ReadAndCheckLevelFiles)->Unit(benchmark::kMillisecond);

// Weapon data with a single rarity entry. The benchmarks vary just fireRate: 0 lets shot follow
// shot, 1e9 keeps the gate shut.
std::shared_ptr<WeaponData> BenchData(float fireRate) {
    auto data = std::make_shared<WeaponData>();
    WeaponData::RarityCharacteristics c;
    c.range = 8.0f;
    // About 1.07 billion rounds, so that reloading does not come into a measured run.
    c.maxAmmo = 1 << 30;
    c.bulletSpeed = 30.0f;
    c.reloadTime = 1.0f;
    c.fireRate = fireRate;
    c.maxSpreadAngle = 0.3f;
    c.bulletExplosionForce = std::make_shared<BulletExplosionForce>(2.0f, 4.0f, 1.0f, 0.2f);
    c.baseDamage = 20;
    c.damageModifierPerPower = 0.5f;
    data->rarityCharacteristics.push_back(c);
    return data;
}

// Builds a gun with its muzzle and bullet pool inside the given scene, which must outlive the
// returned pointer. The spawn point and the data are set before the characteristics are
// calculated, and the pool is filled last.
Weapon* BenchWeapon(Scene& scene, float fireRate, int pool) {
    GameObject* go = scene.CreateGameObject("Gun");
    go->AddComponent<BulletFactory>()->_bulletPrefab = "Bullet/Player";
    auto* w = go->AddComponent<Weapon>();
    w->_bulletSpawn = &scene.CreateGameObject("Muzzle", &go->transform())->transform();
    w->_weaponData = BenchData(fireRate);
    w->_layerAnimation = WeaponLayerAnimation::Handgun;
    w->_attackHitDelay = 0.0f;
    w->_attackAnimationTime = 0.0f;
    w->CalculateCharacteristics(Rarity::White, 0.0f, 0);
    w->InitBulletFactory(&scene.CreateGameObject("Bullets")->transform(), pool, ItemType::Pistol);
    return w;
}

// Measures a shot that gets through. Four pooled bullets are enough because the one just fired is
// put back, with the timer stopped, before the next shot.
void BM_ShootingThatFires(benchmark::State& state) {
    Time::Reset();
    LoadLayers();
    Scene scene;
    scene.MakeCurrent();
    WeaponTemplates::Register(GAME_DATA_DIR);
    Weapon* w = BenchWeapon(scene, 0.0f, 4);
    BulletFactory* pool = w->GetBulletFactory();
    for (auto _ : state) {
        w->Shooting({0, 0, 10});
        state.PauseTiming();
        // Back to the pool before its launch, so that every shot finds one waiting.
        for (auto& h : pool->CreatedBullets())
            if (auto* b = dynamic_cast<Bullet*>(h.Get()); b && b->InFlight()) b->ReturnToFactory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShootingThatFires)->Unit(benchmark::kMicrosecond);

// The counterpart of the benchmark above: the same call, but with a fireRate of 1e9 and no scene
// step in the loop, so the figure is the cost of being refused.
void BM_ShootingWithTheGateClosed(benchmark::State& state) {
    Time::Reset();
    LoadLayers();
    Scene scene;
    scene.MakeCurrent();
    WeaponTemplates::Register(GAME_DATA_DIR);
    Weapon* w = BenchWeapon(scene, 1e9f, 4);
    for (auto _ : state) w->Shooting({0, 0, 10});
}
BENCHMARK(BM_ShootingWithTheGateClosed)->Unit(benchmark::kNanosecond);

void BM_FlightOf200Bullets(benchmark::State& state) {
    Time::Reset();
    LoadLayers();
    Scene scene;
    scene.MakeCurrent();
    WeaponTemplates::Register(GAME_DATA_DIR);
    Weapon* w = BenchWeapon(scene, 0.0f, 200);
    // A copy, so the longer range below goes to these bullets and leaves the weapon's own
    // characteristics alone.
    WeaponData::RarityCharacteristics c = w->Characteristics();
    // Far enough that no bullet reaches its range limit and drops out while the loop runs.
    c.bulletMaxDistance = 1e9f;
    std::vector<Bullet*> bullets;
    for (int i = 0; i < 200; ++i) {
        auto* b = dynamic_cast<Bullet*>(w->GetBulletFactory()->GetBullet());
        // The x value repeats every 20 bullets, from -10 at i = 0 to 9 at i = 19, which spreads
        // the 200 over 20 lines of ten.
        b->Activate(w->BulletSpawn(), {float(i % 20) - 10.0f, 0.0f, 50.0f}, 10, c, false);
        bullets.push_back(b);
    }
    scene.Step(0.02f);
    scene.Step(0.02f);  // launched
    // One iteration moves all 200 bullets, so a reported 20 microseconds means 100 nanoseconds a
    // bullet.
    for (auto _ : state)
        for (Bullet* b : bullets) b->FlightStep();
}
BENCHMARK(BM_FlightOf200Bullets)->Unit(benchmark::kMicrosecond);

void BM_PoolTakeAndReturn(benchmark::State& state) {
    Time::Reset();
    LoadLayers();
    Scene scene;
    scene.MakeCurrent();
    WeaponTemplates::Register(GAME_DATA_DIR);
    Weapon* w = BenchWeapon(scene, 0.0f, 8);
    BulletFactory* pool = w->GetBulletFactory();
    for (int i = 0; i < 100; ++i) pool->ReturnBulletToPool(pool->GetBullet());  // warm-up
    // Read after the warm-up, so one-time growth of the pool's containers is not counted.
    const size_t before = mallinfo2().uordblks;
    for (auto _ : state) pool->ReturnBulletToPool(pool->GetBullet());
    // The total over the whole loop, not per iteration. Memory taken and freed again within it
    // does not show. Both readings are unsigned, so they become doubles before the subtraction; a
    // shrinking heap then gives a negative number instead of a huge one.
    state.counters["heap_bytes_grown"] = double(mallinfo2().uordblks) - double(before);
}
BENCHMARK(BM_PoolTakeAndReturn)->Unit(benchmark::kNanosecond);

// A stand-in target that never dies.
struct Target : Component, IDamageable {
    int hits = 0;
    glm::vec3 Position() const override { return transform().Position(); }
    void Heal(int) override {}
    void TakeDamage(int, bool, IBullet*) override { ++hits; }
};

// The holder fires at its targets in turn on every physics step, as the aiming does.
struct Gunner : Component {
    Weapon* weapon = nullptr;
    std::vector<Target*> targets;
    size_t next = 0;
    void FixedUpdate() override {
        // Needs a weapon and at least one target before the first physics step, as an empty list
        // would divide by zero. With 12 targets, next = 12 comes back to the first. The aim is 1
        // above the target's origin, inside its box, which spans 0 to 1.8.
        weapon->Shooting(targets[next % targets.size()]->Position() + glm::vec3(0, 1, 0));
        ++next;
    }
};

// Each iteration builds a fresh scene with the timer stopped and measures just the stepping.
void BM_HeadlessMinuteUnderFire(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Time::Reset();
        LoadLayers();
        auto scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        LevelContentData content = LevelContent::Load(GAME_DATA_DIR);
        WeaponTemplates::Register(GAME_DATA_DIR);
        scene->Instantiate("SubArea/w1-a2-s2");  // divided: the heaviest build
        auto* surface = scene->CreateGameObject("Nav")->AddComponent<NavMeshSurface>();
        surface->layerMask = 1u << 12;
        // Baked after the sub-area is in the scene, since that is the geometry it has to cover.
        surface->BuildNavMesh();
        const auto& spots = content.subAreas.at("w1-a2-s2").layout->spots;
        auto* gunner = scene->CreateGameObject("Gunner")->AddComponent<Gunner>();
        for (int i = 0; i < 12; ++i) {
            GameObject* t = scene->CreateGameObject("Target");
            t->SetLayer(PhysicsLayers::NameToLayer("EnemyDamageable"));
            // The first eight targets take spots 0 to 7; the last four stand 1.2 to the side of
            // spots 0 to 3. With boxes 0.8 wide that leaves a gap of 0.4 between neighbours. The
            // layout must have at least eight spots.
            t->transform().SetPosition(spots[size_t(i % 8)] + glm::vec3(i < 8 ? 0.0f : 1.2f, 0, 0));
            auto* box = t->AddComponent<BoxCollider>();
            box->SetSize({0.8f, 1.8f, 0.8f});
            box->SetCenter({0, 0.9f, 0});
            gunner->targets.push_back(t->AddComponent<Target>());
        }
        GameObject* gun = scene->Instantiate("Weapon/Pistol1");
        gun->transform().SetPosition({0, 1.2f, 0});
        gunner->weapon = gun->GetComponent<Weapon>();
        gunner->weapon->InitForPlayer(&scene->CreateGameObject("Bullets")->transform(), nullptr, Rarity::White, 16.0f,
                                      AdditionalAttributes(), ItemType::Pistol);
        state.ResumeTiming();
        // 3000 steps of 0.02 s make the 60 s of play.
        for (int frame = 0; frame < 3000; ++frame) scene->Step(0.02f);
        state.PauseTiming();
        int hits = 0;
        for (Target* t : gunner->targets) hits += t->hits;
        // Overwritten by each iteration, so the report shows the hits of the last one. A count
        // near zero would mean the run was not really under fire.
        state.counters["hits"] = hits;
        // The targets belong to the scene, so their hits are summed before it goes; its teardown
        // is not timed.
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessMinuteUnderFire)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
