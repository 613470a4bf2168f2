#pragma once
// The template "Player/Character": the armed figure on the "player" rig with its physics body,
// health collider and bar, camera target, foot dust, joystick disc and clothing renderers.
#include <memory>

#include "Battle/Weapons/BattleAnimators.h"
#include "engine/core/Scene.h"

class Icons;

struct PlayerCharacterAssets {
    std::shared_ptr<const BattleAnimators> animators;
    engine::Handle<Icons> icons;
};

class PlayerCharacterTemplate {
public:
    static constexpr const char* Name = "Player/Character";
    static constexpr const char* RigProfileName = "player";
    static constexpr float HealthBarHeight = 2.4f;

    static void Register(PlayerCharacterAssets assets);
    // Null, with an error naming what is missing, without the rig profile.
    static engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, const PlayerCharacterAssets& assets);
};
