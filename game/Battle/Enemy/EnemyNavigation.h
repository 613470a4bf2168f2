#pragma once
// Moves an enemy over the navigation mesh. The agent plans and simulates the walk but never moves
// the transform: in the physics step after a request the kinematic body is moved to where the
// agent has got to. Speed changes double as the run, walk and stand animations; the model turns
// through the rotator.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

#include <glm/vec3.hpp>

class CharacterAnimationEnemy;

class EnemyNavigation : public engine::Component {
public:
    engine::Handle<engine::NavMeshAgent> _agent;
    engine::Handle<engine::Rigidbody> _rigidbody;
    float normalSpeed = 3.0f;
    float _walkSpeed = 1.15f;
    float _acceleration = 100.0f;
    float rotationSpeed = 15.0f;

    virtual void Init(CharacterAnimationEnemy* animationEnemy, engine::Transform* rotator, float speed);
    virtual void IsRunning(bool value);
    virtual void IsWalking(bool value);
    virtual void RotateToPath();

    void MovingToTarget(const glm::vec3& targetPosition);
    void LookAtTargetY(const glm::vec3& targetPosition);
    bool IsReachedTargetPoint(float endPointRange) const;
    // A complete path exists.
    bool CanReachPoint(const glm::vec3& point) const;
    void Warp(const glm::vec3& position);
    void Disable();

    glm::vec3 Position() const { return transform().Position(); }
    glm::vec3 CurrentDirection() const;
    engine::NavMeshAgent* Agent() const { return _agent.Get(); }
    engine::Transform* Rotator() const { return rotator.Get() ? &rotator->transform() : nullptr; }
    bool ShouldMove() const { return _shouldMove; }

    void FixedUpdate() override;

protected:
    // Slerps the rotator's local rotation toward the goal by rotationSpeed x frame delta.
    void TurnRotatorToward(const glm::quat& goal);
    CharacterAnimationEnemy* Animation() const;

    engine::Handle<engine::Component> animationEnemy;  // a CharacterAnimationEnemy
    engine::Handle<engine::GameObject> rotator;
    bool _shouldMove = false;
};
