// The release-to-shoot hint: one frame of its tweens (hand, shadow, shots, recoil, bullet, target)
// in a scene that holds only the hint on a canvas.
#include <benchmark/benchmark.h>

#include "Training/ShotTraining.h"
#include "Training/ShotTrainingTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
void BM_ShotTrainingFrame(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    scene.MakeCurrent();
    Tweens::Of(scene).Init();
    RegisterShotTrainingTemplate(GAME_DATA_DIR);
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    Handle<GameObject> hint = scene.Instantiate("Popup/ReleaseToShotTraining", &canvas->transform());
    scene.Step(1.0f / 60.0f);
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
        if (!hint) {
            state.PauseTiming();
            hint = scene.Instantiate("Popup/ReleaseToShotTraining", &canvas->transform());
            scene.Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ShotTrainingFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
