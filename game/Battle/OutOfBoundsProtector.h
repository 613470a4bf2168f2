#pragma once
// A trigger below the level: the player character falling into it is put back at the origin.
#include "engine/core/Component.h"

class OutOfBoundsProtector : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
