#pragma once
#include <glm/vec3.hpp>

// The joystick input the player character reads: x sideways, z forward.
class IPlayerControls {
public:
    virtual ~IPlayerControls() = default;
    virtual glm::vec3 GetMoveVector() = 0;
    virtual bool IsControls(const glm::vec3& moveVector) = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};
