/*
 * Keeps one scene's navigation mesh and registered agents, and walks them from a physics-phase
 * hook. A step calls BeforeStep on the agents, moves their followers, pushes overlapping ones
 * apart and ends with AfterStep, so that last call sees separated positions. Agents hold a raw
 * pointer back here, set and cleared by registration.
 */
#include "engine/nav/NavScene.h"

#include "engine/core/FrameProfiler.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

#include <algorithm>

namespace engine {

namespace {
ProfileZone s_stepZone("NavScene.Step");
}  // namespace

NavScene::NavScene(Scene& scene) : _scene(scene) {
    // Before the physics world steps (order 0), so bodies moved to agents use this step's walk.
    _hook = _scene.AddHook(FramePhase::Physics, [this] { Step(Time::FixedDeltaTime()); }, -10);
}

// Clears the back pointers so agents that outlive this service do not reach into it.
NavScene::~NavScene() {
    _scene.RemoveHook(_hook);
    for (auto* a : _agents) a->_nav = nullptr;
}

NavScene& NavScene::Of(Scene& scene) {
    if (auto* existing = scene.GetService<NavScene>()) return *existing;
    return *scene.SetService(std::make_unique<NavScene>(scene));
}

NavScene* NavScene::Current() {
    Scene* s = Scene::Current();
    return s ? s->GetService<NavScene>() : nullptr;
}

void NavScene::SetMesh(std::shared_ptr<const NavMeshData> mesh) {
    _mesh = std::move(mesh);
    for (auto* a : _agents) {
        // Read before the follower changes it: the follower places agents that were on a mesh
        // again by itself, and the others get their try through Warp.
        bool wasOn = a->_follower.IsOnMesh();
        a->_follower.SetMesh(_mesh);
        if (!wasOn && _mesh) a->Warp(a->transform().Position());
    }
}

void NavScene::Register(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
    agent._nav = this;
    _agents.push_back(&agent);
}

void NavScene::Unregister(NavMeshAgent& agent) {
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
    agent._nav = nullptr;
}

void NavScene::Step(float dt) {
    if (_agents.empty()) return;
    ProfileScope timed(s_stepZone);
    std::vector<PathFollower*> followers;
    followers.reserve(_agents.size());
    // Loops over a copy, so an agent registered from BeforeStep does not disturb the iteration; it
    // already walks in the loop below.
    for (auto* a : std::vector<NavMeshAgent*>(_agents)) a->BeforeStep();
    for (auto* a : _agents) {
        a->_follower.Step(dt);
        followers.push_back(&a->_follower);
    }
    PathFollower::Separate(followers);
    for (auto* a : _agents) a->AfterStep();
}

}  // namespace engine
