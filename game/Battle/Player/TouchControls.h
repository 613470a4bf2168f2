#pragma once
#include "Battle/Player/IPlayerControls.h"
#include "engine/core/Component.h"

class TouchControls : public engine::Component, public IPlayerControls {
public:
    glm::vec2 GetDirection() const override { return {0.0f, 0.0f}; }
};
