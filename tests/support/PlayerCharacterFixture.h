/*
 * Builds a floor and a real player character from its template, then steps them with controls that
 * the test sets by hand. SetUp loads the layers, rig profiles and animators that MakePlayer relies
 * on. A test then writes to the shared controls object and calls Steps to see the character react.
 */
#pragma once
// A scene with the physics layers, the rig profiles and one player character made from its
// template, with hand-driven controls. Steps are the fixed step, 0.02 s.
#include <fstream>

#include <nlohmann/json.hpp>

#include "Battle/Player/IPlayerControls.h"
#include "Battle/Player/PlayerCharacterTemplate.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "GlobalEventManager.h"
#include "engine/anim/RigProfile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/SceneFixture.h"

// Input is gated by the enabled flag: while disabled, a non-zero move still reads as zero. The
// counters record each Enable and Disable call, including repeated ones.
class FakeControls : public IPlayerControls {
public:
    glm::vec3 move{0.0f};
    bool active = false;
    int enables = 0, disables = 0;
    glm::vec3 GetMoveVector() override { return active ? move : glm::vec3(0.0f); }
    // Judges the vector passed in, not the stored move, and ignores height: (0, 5, 0) is no input.
    bool IsControls(const glm::vec3& v) override { return active && (v.x != 0.0f || v.z != 0.0f); }
    void Enable() override {
        active = true;
        ++enables;
    }
    void Disable() override {
        active = false;
        ++disables;
    }
};

class PlayerCharacterFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GlobalEventManager::ResetForTests();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        // A failed assertion leaves SetUp at once, and the test body is then skipped while
        // TearDown still runs.
        ASSERT_TRUE(engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
        ASSERT_TRUE(engine::RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json"));
        assets.animators = BattleAnimators::Load(GAME_DATA_DIR);
        level = scene->CreateGameObject("Level");
        engine::GameObject* floor = scene->CreateGameObject("Floor", &level->transform());
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    }
    void TearDown() override {
        PlayerController::Instance.Reset();
        GlobalEventManager::ResetForTests();
        // Destroys the scene while the controls and assets still exist; left to the destructors,
        // these derived members would go before the base's scene.
        SceneFixture::TearDown();
        engine::PhysicsLayers::ResetDefaults();
    }
    PlayerController* MakePlayer() {
        engine::GameObject* go = scene->Build(
            [this](engine::Scene& s, engine::Transform* parent) { return PlayerCharacterTemplate::Build(s, parent, assets); });
        if (!go) return nullptr;
        auto* player = go->GetComponent<PlayerController>();
        // Init comes before the first step, so the components already have their controls and
        // level when they start.
        player->Init(nullptr, nullptr, &controls, nullptr, &level->transform());
        Steps(1);  // the character's first frame: its components start
        return player;
    }
    void Steps(int n) { Frames(n, 0.02f); }

    PlayerCharacterAssets assets;
    FakeControls controls;
    engine::GameObject* level = nullptr;
};
