#pragma once
// The trigger around the player character that pulls pickups in.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class CollectibleSucker : public engine::Component {
public:
    engine::Handle<engine::GameObject> _player;
    static constexpr float Radius = 2.5f;

    // A sphere trigger of the radius on "PickupSucker" under the character, pulling toward it.
    static CollectibleSucker* AddTo(engine::Scene& scene, engine::GameObject& character);

    void OnTriggerEnter(engine::Collider& other) override;
};
