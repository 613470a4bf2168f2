#pragma once
// A scene with the game's physics layers and the battle's level templates, and a stand-in player
// character (body capsule on the Player layer, health) registered as the current character.
#include <fstream>

#include <nlohmann/json.hpp>

#include "Battle/LevelContent.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "GlobalEventManager.h"
#include "SharedData.h"
#include "Training/Training.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

class BattleFixture : public SceneFixture {
protected:
    static constexpr float Step = 0.02f;

    void SetUp() override {
        SceneFixture::SetUp();
        GlobalEventManager::ResetForTests();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        ASSERT_TRUE(engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
        content = LevelContent::Load(GAME_DATA_DIR);
        training = scene->CreateGameObject("Training")->AddComponent<Training>();
    }
    void TearDown() override {
        PlayerController::Instance.Reset();
        SceneFixture::TearDown();
        GlobalEventManager::ResetForTests();
        LevelContent::ResetForTests();
        SharedData::ResetForTests();
        engine::PhysicsLayers::ResetDefaults();
    }
    void CompleteTraining(TrainingType type) { training->CompleteTraining(type); }

    // A character that triggers like the real one: a kinematic body with a capsule on Player.
    PlayerController* MakePlayer(glm::vec3 position = glm::vec3(0.0f), int maxHealth = 100) {
        engine::GameObject* go = scene->CreateGameObject("Character");
        go->SetLayer(engine::PhysicsLayers::NameToLayer("Player"));
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        auto* player = go->AddComponent<PlayerController>();
        auto* health = go->AddComponent<PlayerHealth>();
        health->SetMaxValue(maxHealth);
        player->_health = health;
        PlayerController::Instance = player;
        return player;
    }

    LevelContentData content;
    Training* training = nullptr;
};
