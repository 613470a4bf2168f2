#pragma once
// Stub for the owner to fill: animator driving of a character.
#include "engine/core/Component.h"

class CharacterAnimation : public engine::Component {
public:
    virtual void StopAim() {}
    void RunMovement(bool) {}
};
