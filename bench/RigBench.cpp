// Posing 30 character rigs for one frame, with their animators.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Thirty rigs stand in a grid of six columns and five rows, two units apart, and the five profiles
// are built six times each. Loading the profiles and the controller stays outside the timed loop.
void BM_PoseThirtyRigs(benchmark::State& state) {
    RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
    auto controller = AnimatorController::Load(std::string(GAME_DATA_DIR) + "/anim/character.json");
    Scene scene;
    scene.MakeCurrent();
    std::vector<Animator*> animators;
    std::vector<CharacterRig*> rigs;
    const char* profiles[] = {"player", "enemy", "fat", "elite", "boss"};
    for (int i = 0; i < 30; ++i) {
        GameObject* go = scene.CreateGameObject("Character");
        go->transform().SetPosition({float(i % 6) * 2.0f, 0, float(i / 6) * 2.0f});
        auto* animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        // Run is false for i = 0, 3, 6 and so on, so ten characters stand and twenty run.
        animator->SetBool("Run", i % 3 != 0);
        // Odd characters get layer 1 at full weight and layer 3 at zero, even ones the reverse, so
        // each frame poses both blends.
        animator->SetLayerWeight(1, i % 2 ? 1.0f : 0.0f);
        animator->SetLayerWeight(3, i % 2 ? 0.0f : 1.0f);
        animator->SetFloat("AimAngle", float(i * 5 - 60));
        auto* rig = go->AddComponent<CharacterRig>();
        rig->Build(profiles[i % 5]);
        animators.push_back(animator);
        rigs.push_back(rig);
    }
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < rigs.size(); ++i) {
            // Triggers are staggered to keep frames alike: on frame 12 the remainder is 2, so rigs
            // 2, 12 and 22 shoot.
            if (frame % 10 == int(i % 10)) animators[i]->SetTrigger("Shoot");
            animators[i]->Step(1.0f / 60.0f);
            rigs[i]->Pose(1.0f / 60.0f);
        }
        ++frame;
    }
}
BENCHMARK(BM_PoseThirtyRigs)->Unit(benchmark::kMicrosecond);

}  // namespace
