#pragma once
// The trigger around the player character that pulls pickups in.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CollectibleSucker : public engine::Component {
public:
    engine::Handle<engine::GameObject> _player;

    void OnTriggerEnter(engine::Collider& other) override;
};
