#pragma once
// Turns the joystick into velocity at a fixed speed and turns the model toward the last
// direction, which the combat part may replace with the direction to its target.
#include <glm/vec3.hpp>

#include "Battle/CharacterAnimation/CharacterAnimation.h"
#include "Battle/Player/IPlayerControls.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

class PlayerMovement : public engine::Component {
public:
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::GameObject> _rotator;
    engine::Handle<engine::ParticleSystem> _footParticle;
    engine::Handle<engine::MeshRenderer> _joystickCircleMeshRenderer;
    float _baseSpeed = 4.0f;
    int _rotationSpeed = 15;

    void Init(CharacterAnimation* animation, IPlayerControls* iPlayerControls);
    void ControlEnable();
    void ControlDisable();
    void PhysicsMovement();
    void SetCombatVector(const glm::vec3& directionToTarget);
    void TeleportInDefaultPosition();

    const glm::vec3& LastNormalizedMoveVector() const { return _lastNormalizedMoveVector; }
    bool IsControls() const { return _isControls; }
    engine::Transform* Rotator() const;

private:
    void RotationToDirection(const glm::vec3& direction);
    void SetLastNormalizedMoveVector(const glm::vec3& vector);

    engine::Handle<CharacterAnimation> _animation;
    IPlayerControls* _iPlayerControls = nullptr;  // a scene manager: outlives every character
    glm::vec3 _moveVector{0.0f};
    glm::vec3 _lastNormalizedMoveVector{0.0f};
    bool _isControls = false;
};
