/*
 * Reads the move vector on each physics step, writes the body's horizontal velocity and turns the
 * rotator toward the last stored direction. Init supplies the controls and the animation, while
 * ControlEnable and ControlDisable switch input, body and effects together. Stick input and
 * SetCombatVector write the same stored direction.
 */
#include "Battle/Player/PlayerMovement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
// Dividing a zero vector by its length would give NaN, so anything up to 1e-5 long becomes zero.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}
}  // namespace

void PlayerMovement::Init(CharacterAnimation* animation, IPlayerControls* iPlayerControls) {
    _animation = animation;
    _iPlayerControls = iPlayerControls;
}

engine::Transform* PlayerMovement::Rotator() const {
    engine::GameObject* go = _rotator.Get();
    return go ? &go->transform() : nullptr;
}

void PlayerMovement::ControlEnable() {
    if (_iPlayerControls) _iPlayerControls->Enable();
    if (auto* rb = _rigidbody.Get()) {
        rb->SetIsKinematic(false);
        rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
    if (auto* dust = _footParticle.Get()) dust->Play();
}

void PlayerMovement::ControlDisable() {
    if (_iPlayerControls) _iPlayerControls->Disable();
    if (auto* circle = _joystickCircleMeshRenderer.Get()) circle->SetEnabled(false);
    if (auto* rb = _rigidbody.Get()) {
        rb->SetIsKinematic(true);
        rb->SetInterpolation(engine::RigidbodyInterpolation::None);
    }
    if (auto* animation = _animation.Get()) animation->RunMovement(false);
    if (auto* dust = _footParticle.Get()) dust->Stop();
}

void PlayerMovement::PhysicsMovement() {
    _moveVector = _iPlayerControls ? _iPlayerControls->GetMoveVector() : glm::vec3(0.0f);
    _isControls = _iPlayerControls && _iPlayerControls->IsControls(_moveVector);
    if (auto* animation = _animation.Get()) animation->RunMovement(_isControls);
    if (auto* circle = _joystickCircleMeshRenderer.Get()) circle->SetEnabled(_isControls);
    // Skipped when the stick is idle, so the model keeps its last facing.
    if (_isControls) SetLastNormalizedMoveVector(_moveVector);
    if (auto* rb = _rigidbody.Get()) {
        // How far the stick is pushed does not matter: (0.3, 0, 0.4) becomes (0.6, 0, 0.8), or 2.4
        // and 3.2 at speed 4. The vertical speed is passed through so falling goes on.
        glm::vec3 d = UnitOrZero(glm::vec3(_moveVector.x, 0.0f, _moveVector.z));
        rb->SetVelocity({d.x * _baseSpeed, rb->Velocity().y, d.z * _baseSpeed});
    }
    RotationToDirection(_lastNormalizedMoveVector);
}

void PlayerMovement::SetLastNormalizedMoveVector(const glm::vec3& vector) { _lastNormalizedMoveVector = UnitOrZero(vector); }

// Shows in PhysicsMovement only while the stick is idle, since input rewrites the direction before
// the turn. Height is dropped to keep the model upright.
void PlayerMovement::SetCombatVector(const glm::vec3& directionToTarget) {
    SetLastNormalizedMoveVector(glm::vec3(directionToTarget.x, 0.0f, directionToTarget.z));
}

void PlayerMovement::RotationToDirection(const glm::vec3& direction) {
    engine::Transform* rotator = Rotator();
    if (!rotator || glm::dot(direction, direction) < 1e-10f) return;
    // Speed 15 with a 0.02 s step gives 0.3, so a step closes 30% of the remaining angle; the
    // clamp prevents overshoot.
    float t = std::clamp(engine::Time::FixedDeltaTime() * float(_rotationSpeed), 0.0f, 1.0f);
    glm::quat to = engine::LookRotation(direction, glm::vec3(0, 1, 0));
    rotator->SetLocalRotation(glm::slerp(rotator->LocalRotation(), to, t));
}

void PlayerMovement::TeleportInDefaultPosition() {
    transform().SetPosition(glm::vec3(0.0f));
    if (auto* rb = _rigidbody.Get()) rb->SetVelocity(glm::vec3(0.0f));
}
