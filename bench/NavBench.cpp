// Baking the test level and querying paths on it.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/TestLevel.h"

using namespace engine;

namespace {

void BM_BakeTestLevelFromScene(benchmark::State& state) {
    Scene scene;
    scene.MakeCurrent();
    TestLevel::Load().Spawn(scene);
    auto* surface = scene.CreateGameObject("Nav")->AddComponent<NavMeshSurface>();
    // Bit 12 alone is set, so the surface takes its geometry from layer 12.
    surface->layerMask = 1u << 12;
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
}
BENCHMARK(BM_BakeTestLevelFromScene)->Unit(benchmark::kMillisecond);

// The input is prepared once outside the loop, so the time is that of NavMeshBuilder::Build, with
// no scene or surface involved.
void BM_BakeTestLevelSoup(benchmark::State& state) {
    NavMeshBuildInput input = TestLevel::Load().NavInput();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::Build(input, NavMeshBuildSettings{}, error));
}
BENCHMARK(BM_BakeTestLevelSoup)->Unit(benchmark::kMillisecond);

// Bakes the mesh the query benches below share as a recipe, not as an instance. They dereference
// the result directly, so they depend on the test level baking.
std::shared_ptr<NavMeshData> Baked() {
    std::string error;
    return NavMeshBuilder::Build(TestLevel::Load().NavInput(), NavMeshBuildSettings{}, error);
}

void BM_PathThroughTheGap(benchmark::State& state) {
    auto mesh = Baked();
    NavMeshPath path;
    for (auto _ : state) benchmark::DoNotOptimize(mesh->CalculatePath({-16, 0, -16}, {-16, 0, 16}, path));
}
BENCHMARK(BM_PathThroughTheGap)->Unit(benchmark::kMicrosecond);

void BM_PathRandomPairs(benchmark::State& state) {
    auto mesh = Baked();
    Random::InitState(3);
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
    // A pair is kept when both rings yield a point, so this may draw more than 256 times. The
    // rings have radius 9 around z = -10 and z = 10, which puts the two ends on opposite sides of
    // z = 0.
    while (pairs.size() < 256) {
        glm::vec3 a, b;
        if (mesh->FindRandomPointInRing({0, 0, -10}, 0.0f, 9.0f, a) && mesh->FindRandomPointInRing({0, 0, 10}, 0.0f, 9.0f, b))
            pairs.push_back({a, b});
    }
    NavMeshPath path;
    size_t i = 0;
    for (auto _ : state) {
        // The mask works as modulo 256 because the pair count is a power of two: i = 256 gives
        // pair 0 again.
        const auto& p = pairs[i++ & 255];
        benchmark::DoNotOptimize(mesh->CalculatePath(p.first, p.second, path));
    }
}
BENCHMARK(BM_PathRandomPairs)->Unit(benchmark::kMicrosecond);

void BM_RandomRingPoint(benchmark::State& state) {
    auto mesh = Baked();
    Random::InitState(4);
    glm::vec3 p;
    for (auto _ : state) benchmark::DoNotOptimize(mesh->FindRandomPointInRing({-10, 0, -10}, 2.0f, 8.0f, p));
}
BENCHMARK(BM_RandomRingPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
