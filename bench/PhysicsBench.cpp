// One fixed step of a battle on the test level: 30 characters walking paths (capsule bodies
// moved to their agents) and 50 bullets in flight, physics plus navigation.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestLevel.h"

#include <fstream>

using namespace engine;

namespace {

// Seconds per step, shared by the bullets' movement and both subsystems so that they advance
// together.
constexpr float Step = 0.02f;

// Holds parallel lists: bodies[i] belongs to agents[i] and bulletDirs[i] to bullets[i], so entries
// must be added in pairs. The raw pointers refer to objects created in the scene and are good only
// while it lives.
struct Battle {
    std::unique_ptr<Scene> scene;
    TestLevel level;
    std::vector<NavMeshAgent*> agents;
    std::vector<Rigidbody*> bodies;
    std::vector<GameObject*> bullets;
    std::vector<glm::vec3> bulletDirs;
    int tick = 0;

    Battle() {
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        // The layer setup is static and outlives this struct, which is why the benches call
        // ResetDefaults when they end.
        PhysicsLayers::LoadFromJson(nlohmann::json::parse(in));
        Time::Reset();
        Random::InitState(99);
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        level = TestLevel::Load();
        level.Spawn(*scene);
        auto* surface = scene->CreateGameObject("Nav")->AddComponent<NavMeshSurface>();
        surface->layerMask = 1u << 12;
        // Baked after the level is spawned and before the agents are added, so they enter a scene
        // that already has a mesh.
        surface->BuildNavMesh();
        for (int i = 0; i < 30; ++i) {
            GameObject* go = scene->CreateGameObject("Enemy");
            go->SetLayer(16);
            // Needs at least 30 spawn points in the level.
            go->transform().SetPosition(level.spawns[i]);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->SetCenter({0, 1, 0});
            capsule->SetRadius(0.4f);
            auto* agent = go->AddComponent<NavMeshAgent>();
            // The agent does not write the transform itself. FixedStep passes its position to the
            // kinematic body, so position has one writer.
            agent->SetUpdatePosition(false);
            agent->SetSpeed(3.0f);
            agent->SetAcceleration(100.0f);
            agent->SetAutoBraking(false);
            agents.push_back(agent);
            bodies.push_back(rb);
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* go = scene->CreateGameObject("Bullet");
            go->SetLayer(9);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            auto* s = go->AddComponent<SphereCollider>();
            s->SetRadius(0.1f);
            s->SetIsTrigger(true);
            bullets.push_back(go);
            // A placeholder, so that index i exists when Respawn writes the real direction.
            bulletDirs.push_back({0, 0, 0});
            Respawn(i);
        }
    }

    // Puts bullet i at a random point with z from -18 to -1 and gives it a random level heading.
    // The cosine and sine make a unit vector, so the speed is 30 units per second, or 0.6 per
    // step.
    void Respawn(int i) {
        glm::vec3 from(Random::Range(-18.0f, 18.0f), 1.0f, Random::Range(-18.0f, -1.0f));
        float a = Random::Range(0.0f, 6.2831853f);
        bullets[i]->transform().SetPosition(from);
        bulletDirs[i] = glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 30.0f;
    }

    // What the game's own components do in a step, then the two subsystems.
    void FixedStep(NavScene& nav, PhysicsScene& physics) {
        // Every 50 ticks, one second of game time, starting at tick 0. An agent for which no point
        // is found keeps its earlier destination.
        if (tick % 50 == 0)
            for (auto* a : agents) {
                glm::vec3 p;
                if (NavMesh::FindRandomPointInRing(a->NextPosition(), 3.0f, 12.0f, p)) a->SetDestination(p);
            }
        // Navigation steps further down, so the bodies are sent to the positions the agents
        // reached in the previous step.
        for (size_t i = 0; i < agents.size(); ++i) bodies[i]->MovePosition(agents[i]->NextPosition());
        for (size_t i = 0; i < bullets.size(); ++i) {
            Transform& t = bullets[i]->transform();
            glm::vec3 p = t.Position() + bulletDirs[i] * Step;
            // A bullet about to leave the square is respawned instead of moved, which keeps 50 in
            // flight. At x = 18.7 heading along +x, the next position is 19.3, so it starts over.
            if (std::abs(p.x) > 19.0f || std::abs(p.z) > 19.0f) Respawn(int(i));
            else t.SetPosition(p);
        }
        nav.Step(Step);
        physics.Step(Step);
        ++tick;
    }
};

void BM_FixedStepThirtyCharactersFiftyBullets(benchmark::State& state) {
    Battle battle;
    NavScene& nav = NavScene::Of(*battle.scene);
    PhysicsScene& physics = PhysicsScene::Of(*battle.scene);
    // These 100 ticks include the destination rounds at ticks 0 and 50; timing starts on tick 100,
    // which is a round again.
    for (int i = 0; i < 100; ++i) battle.FixedStep(nav, physics);  // settle
    size_t events = 0, moving = 0;
    for (auto _ : state) {
        battle.FixedStep(nav, physics);
        events += physics.World().ContactEvents().size();
    }
    // HasPath adds 0 or 1, so this is the number of agents with a path after the last step, not an
    // average.
    for (auto* a : battle.agents) moving += a->HasPath();
    state.counters["contacts_per_step"] = double(events) / double(state.iterations());
    state.counters["agents_with_path"] = double(moving);
    PhysicsLayers::ResetDefaults();
}
BENCHMARK(BM_FixedStepThirtyCharactersFiftyBullets)->Unit(benchmark::kMicrosecond);

void BM_MaskedRayAcrossTestLevel(benchmark::State& state) {
    Battle battle;
    // The constructor placed objects through their transforms and ran no physics step, so the
    // queries need this sync to find them there.
    Physics::SyncTransforms();
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 256; ++i) {
        glm::vec3 from(Random::Range(-18.0f, 18.0f), 1.0f, Random::Range(-18.0f, 18.0f));
        float a = Random::Range(0.0f, 6.2831853f);
        // Rays are drawn in advance to keep random numbers out of the timing. Each direction has
        // length 1, so the 30 below is a distance in units.
        rays.push_back({from, glm::vec3(std::cos(a), 0.0f, std::sin(a))});
    }
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& r = rays[i++ & 255];
        hits += Physics::Raycast(r.first, r.second, 30.0f, 1u << 12);
    }
    benchmark::DoNotOptimize(hits);
    PhysicsLayers::ResetDefaults();
}
BENCHMARK(BM_MaskedRayAcrossTestLevel)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereTenColliders(benchmark::State& state) {
    Battle battle;
    Physics::SyncTransforms();
    Collider* buffer[10];
    int found = 0;
    // The count of 10 must match the buffer's size. The mask picks layer 16, the one the
    // characters were put on.
    for (auto _ : state) found += Physics::OverlapSphereNonAlloc({0, 1, -8}, 6.0f, buffer, 10, 1u << 16);
    benchmark::DoNotOptimize(found);
    PhysicsLayers::ResetDefaults();
}
BENCHMARK(BM_OverlapSphereTenColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
