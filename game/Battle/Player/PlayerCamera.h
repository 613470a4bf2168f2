#pragma once
// Places the child the battle camera follows: ahead of the character's direction, and held back
// from the sub-area's exit elevator.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/VirtualCamera.h"

class PlayerCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> _invisibleCameraTarget;
    float _maxHorizontalOffset = 5.0f;
    float _maxVerticalOffset = 2.0f;
    float _horizontalOffsetSpeed = 3.0f;
    float _verticalOffsetSpeed = 1.0f;
    float _minDistanceToElevator = -7.0f;

    void Init();
    // For callers that hold the camera themselves (tests).
    void Init(engine::VirtualCamera* virtualCamera);
    void Follow();
    void UnFollow();
    void SetElevator(engine::Transform* elevatorTransform);
    void Following(const glm::vec3& lastNormalizedMoveVector);

    engine::VirtualCamera* VirtualCamera() const { return _virtualCamera.Get(); }

private:
    engine::Handle<engine::VirtualCamera> _virtualCamera;
    engine::Handle<engine::GameObject> _elevatorTransform;
};
