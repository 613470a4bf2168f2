// Enemies in the test level: the frame with twelve of them idle or chasing, hits with and
// without the ally alert, a death with its drops, pickups in flight, floating texts, making and
// waking a sub-area's enemies, and an end panel's activation.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "Bank.h"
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
#include "GlobalEventManager.h"
#include "ObjectPooler.h"
#include "UI/BattleEndPanel.h"
#include "UI/EndPanelTemplates.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsLayers.h"
#include "../tests/support/TestLevel.h"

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
        GlobalEventManager::ResetForTests();
        engine::Log::StopCapture();
    }
    void Spawn(int count, float z = -16.0f) {
        for (int i = 0; i < count; ++i) {
            EnemyPlacement placement;
            placement.kind = "Normal";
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

void BM_HitWithAllyAlert(benchmark::State& state) {
    World w;
    w.Spawn(12);
    w.Frames(3);
    EnemyHealth* h = w.enemies[0]->_health.Get();
    NoDirectionBullet b;
    for (auto _ : state) {
        state.PauseTiming();
        w.Frames(1);  // a new frame: the next hit alerts again
        h->Heal(1000000);
        state.ResumeTiming();
        h->TakeDamage(1, false, &b);
    }
}
BENCHMARK(BM_HitWithAllyAlert)->Unit(benchmark::kMicrosecond);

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
    for (auto _ : state) BattleTextDisplayer::DisplayDamageTextInWorld({float(++i % 5), 0, 0}, 28, (i & 7) == 0);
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
