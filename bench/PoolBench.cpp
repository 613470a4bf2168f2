// Spawning from the effect pools: time per spawn and heap allocations after warm-up (there must
// be none: a battle spawns texts and hits every frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "AllocationCount.h"
#include "ObjectPooler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_liveBytes{0};

void Release(void* p) noexcept {
    if (!p) return;
    g_liveBytes.fetch_sub(long(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

// Counts every heap allocation of the benchmark program, and the bytes held.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        g_liveBytes.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

long BenchAllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
long BenchLiveHeapBytes() { return g_liveBytes.load(std::memory_order_relaxed); }

namespace {
using namespace engine;

// An effect that counts its showings, as a floating text restarts its animation on enable.
struct Effect : Component {
    int shown = 0;
    void OnEnable() override { ++shown; }
};

void BM_PoolSpawn(benchmark::State& state) {
    Time::Reset();
    auto scene = std::make_unique<Scene>();
    scene->MakeCurrent();
    Scene::RegisterTemplate("BenchEffect", [](Scene& s, Transform* parent) {
        GameObject* root = s.CreateGameObject("Effect", parent);
        root->AddComponent<Effect>();
        s.CreateGameObject("Mesh", &root->transform());
        return root;
    });
    GameObject* go = scene->CreateGameObject("Pooler");
    go->SetActive(false);
    auto* pooler = go->AddComponent<ObjectPooler>();
    pooler->pools = {{ObjectPooler::BloodHit, "BenchEffect", 20}, {ObjectPooler::DamageText, "BenchEffect", 30}};
    go->SetActive(true);
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    auto spawn = [&](int i) {
        GameObject* o = pooler->SpawnFromPool(ObjectPooler::DamageText, glm::vec3(float(i % 7), 0, 0), turn);
        o->SetActive(false);  // the effect ends and hides itself
        benchmark::DoNotOptimize(o);
    };
    for (int i = 0; i < 200; ++i) spawn(i);  // warm-up: every object has woken and started once
    scene->Step(1.0f / 60.0f);
    for (int i = 0; i < 200; ++i) spawn(i);

    long before = g_allocations.load();
    for (int i = 0; i < 10000; ++i) spawn(i);
    state.counters["allocs_in_10000_spawns"] = double(g_allocations.load() - before);

    int i = 0;
    for (auto _ : state) spawn(i++);
    scene.reset();
    Time::Reset();
}
BENCHMARK(BM_PoolSpawn)->Unit(benchmark::kNanosecond);
}  // namespace
