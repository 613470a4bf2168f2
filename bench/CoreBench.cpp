// Engine core costs that every frame of the game pays: component updates, event raises and the
// creation and destruction of small objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reactive.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {

struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

struct Listener {
    int hits = 0;
    void OnHit() { ++hits; }
};

// A fresh scene and clock per benchmark, so that one case does not leave objects to the next.
struct BenchScene {
    BenchScene() {
        Time::Reset();
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
    }
    ~BenchScene() {
        scene.reset();
        Time::Reset();
    }
    std::unique_ptr<Scene> scene;
};

void BM_FrameWith10000UpdatingComponents(benchmark::State& state) {
    BenchScene b;
    const int count = int(state.range(0));
    // Spread over a hundred parents, as a real level has them in a hierarchy.
    std::vector<Counter*> counters;
    for (int p = 0; p < count / 100; ++p) {
        GameObject* parent = b.scene->CreateGameObject("Group");
        for (int i = 0; i < 100; ++i)
            counters.push_back(b.scene->CreateGameObject("Unit", &parent->transform())->AddComponent<Counter>());
    }
    b.scene->Step(1.0f / 60.0f);  // Start runs here, outside the measured frames
    for (auto _ : state) b.scene->Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(counters.back()->updates);
    state.counters["components"] = double(count);
}
BENCHMARK(BM_FrameWith10000UpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RaiseEventWith100Listeners(benchmark::State& state) {
    Event<> event;
    std::vector<Listener> listeners(size_t(state.range(0)));
    for (auto& l : listeners) event.AddListener(&l, &Listener::OnHit);
    for (auto _ : state) event.Invoke();
    benchmark::DoNotOptimize(listeners.back().hits);
}
BENCHMARK(BM_RaiseEventWith100Listeners)->Arg(100)->Unit(benchmark::kNanosecond);

void BM_RaiseEventWith100LambdaListeners(benchmark::State& state) {
    Event<int> event;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) event.AddListener([&sum](int v) { sum += v; });
    for (auto _ : state) event.Invoke(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEventWith100LambdaListeners)->Arg(100)->Unit(benchmark::kNanosecond);

// A small object: a root with one child and one behaviour, as a pickup or an effect is.
GameObject* BuildSmall(Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateGameObject("Pickup", parent);
    root->AddComponent<Counter>();
    scene.CreateGameObject("Model", &root->transform());
    return root;
}

void BM_InstantiateAndDestroy1000SmallObjectsInOneFrame(benchmark::State& state) {
    BenchScene b;
    Scene::RegisterTemplate("BenchSmall", BuildSmall);
    const int count = int(state.range(0));
    // A populated level around them, so that the costs that grow with the scene show.
    for (int i = 0; i < 2000; ++i) BuildSmall(*b.scene, nullptr);
    GameObject* holder = b.scene->CreateGameObject("Holder");
    b.scene->Step(1.0f / 60.0f);
    std::vector<GameObject*> made(static_cast<size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            made[size_t(i)] = b.scene->Instantiate("BenchSmall", i % 2 ? &holder->transform() : nullptr);
        for (GameObject* go : made) b.scene->Destroy(go);
        b.scene->Step(1.0f / 60.0f);
    }
    state.counters["objects"] = double(count);
}
BENCHMARK(BM_InstantiateAndDestroy1000SmallObjectsInOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Not targets, but the per-frame price of the streams and tweens the game leans on.
void BM_FrameWith1000EveryUpdateSubscriptions(benchmark::State& state) {
    BenchScene b;
    int64_t sum = 0;
    CompositeDisposable group;
    for (int i = 0; i < state.range(0); ++i)
        Observable::EveryUpdate().Subscribe([&sum](const int64_t& f) { sum += f; }).AddTo(group);
    for (auto _ : state) b.scene->Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FrameWith1000EveryUpdateSubscriptions)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000LoopingTweens(benchmark::State& state) {
    BenchScene b;
    for (int i = 0; i < state.range(0); ++i) {
        Transform& t = b.scene->CreateGameObject("Coin")->transform();
        Tween::Move(t, glm::vec3(float(i), 1.0f, 0.0f), 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) b.scene->Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith1000LoopingTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
