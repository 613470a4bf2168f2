#pragma once
#include <glm/vec2.hpp>

// The joystick input the player character reads.
class IPlayerControls {
public:
    virtual ~IPlayerControls() = default;
    virtual glm::vec2 GetDirection() const = 0;
    virtual void Disable() {}
};
