/*
 * Turns movement requests into agent destinations, body moves, animation and rotation.
 * MovingToTarget sets the destination and raises _shouldMove, and FixedUpdate uses up that flag to
 * move the body once, so a walk lasts only as long as requests keep coming. Init must run first,
 * since it stores the animation and rotator and enables the agent. After Disable, movement
 * requests are ignored until the agent is enabled again.
 */
#include "Battle/Enemy/EnemyNavigation.h"

#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"
#include "SharedData.h"
#include "Utils.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace {
engine::ProfileZone s_bodyMoveZone("EnemyNavigation.BodyMove");
}  // namespace

// The cast holds because Init stores a CharacterAnimationEnemy in this handle.
CharacterAnimationEnemy* EnemyNavigation::Animation() const {
    return static_cast<CharacterAnimationEnemy*>(animationEnemy.Get());
}

void EnemyNavigation::Init(CharacterAnimationEnemy* animation, engine::Transform* rotatorTransform, float speed) {
    animationEnemy = engine::Handle<engine::Component>(animation);
    rotator = rotatorTransform ? engine::Handle<engine::GameObject>(&rotatorTransform->gameObject())
                               : engine::Handle<engine::GameObject>();
    normalSpeed = speed;
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent) return;
    agent->SetAcceleration(_acceleration);
    agent->SetSpeed(speed);
    // Position and rotation are applied by FixedUpdate and the rotator; an agent that also wrote
    // them would compete with both.
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    agent->SetAutoBraking(false);
    // Puts the agent on the ground under the enemy before it is enabled.
    Warp(Position());
    agent->SetEnabled(true);
}

void EnemyNavigation::MovingToTarget(const glm::vec3& targetPosition) {
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent || !agent->Enabled()) return;
    agent->SetDestination(targetPosition);
    _shouldMove = true;
    RotateToPath();
}

void EnemyNavigation::FixedUpdate() {
    if (!_shouldMove) return;
    engine::ProfileScope timed(s_bodyMoveZone);
    // Cleared before the move, so each step needs a fresh request and the body stops when the
    // behaviour stops asking.
    _shouldMove = false;
    engine::NavMeshAgent* agent = _agent.Get();
    engine::Rigidbody* body = _rigidbody.Get();
    if (agent && body) body->MovePosition(agent->NextPosition());
}

// False sets the speed to zero, so the same call also halts the agent. Aiming ends in either case.
void EnemyNavigation::IsRunning(bool value) {
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetSpeed(value ? normalSpeed : 0.0f);
    if (auto* a = Animation()) {
        a->StopAim();
        a->RunMovement(value);
    }
}

void EnemyNavigation::IsWalking(bool value) {
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetSpeed(value ? _walkSpeed : 0.0f);
    if (auto* a = Animation()) {
        a->StopAim();
        a->WalkMovement(value);
    }
}

// At rotationSpeed 15 and a frame of 0.02 s, t is 0.3 and the turn covers 30% of what is left. A
// frame of 0.1 s gives 1.5, clamped to 1, so the model lands on the goal instead of turning past
// it.
void EnemyNavigation::TurnRotatorToward(const glm::quat& goal) {
    engine::Transform* r = Rotator();
    if (!r) return;
    float t = std::clamp(rotationSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    r->SetLocalRotation(glm::slerp(r->LocalRotation(), goal, t));
}

void EnemyNavigation::RotateToPath() {
    glm::vec3 v = _agent.Get() ? _agent->Velocity() : glm::vec3(0.0f);
    // Drops the vertical part so that slopes do not tilt the model.
    v.y = 0.0f;
    TurnRotatorToward(Utils::LookRotation(v, glm::vec3(0, 1, 0)));
}

void EnemyNavigation::LookAtTargetY(const glm::vec3& targetPosition) {
    TurnRotatorToward(Utils::LookAtTargetY(targetPosition, Position()));
}

// While a path is pending the answer is no, since the remaining distance does not yet describe the
// new target.
bool EnemyNavigation::IsReachedTargetPoint(float endPointRange) const {
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent || !agent->Enabled()) return false;
    return !agent->PathPending() && agent->IsOnNavMesh() && agent->RemainingDistance() <= endPointRange;
}

bool EnemyNavigation::CanReachPoint(const glm::vec3& point) const {
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent || !agent->Enabled()) return false;
    engine::NavMeshPath path;
    return agent->CalculatePath(point, path) && path.status == engine::NavMeshPathStatus::PathComplete;
}

glm::vec3 EnemyNavigation::CurrentDirection() const {
    glm::vec3 v = _agent.Get() ? _agent->Velocity() : glm::vec3(0.0f);
    float length = glm::length(v);
    // Below this length the agent counts as standing, which also avoids dividing by zero.
    return length <= 1e-5f ? glm::vec3(0.0f) : v / length;
}

void EnemyNavigation::Warp(const glm::vec3& position) {
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent) return;
    engine::RaycastHit hit;
    // The ray starts 1 above the position and runs 100 down, so a position at height 0 finds
    // ground between 1 and -99. If nothing is hit the agent stays where it was.
    if (engine::Physics::Raycast(position + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 100.0f,
                                 uint32_t(SharedData::ObstacleLayerMask), engine::QueryTriggerInteraction::Ignore))
        agent->Warp(hit.point);
}

// The path is dropped while the agent is still enabled, then the speed and animation are set to
// standing, and only then is the agent switched off. Clearing the flag cancels a body move still
// waiting for the physics step.
void EnemyNavigation::Disable() {
    _shouldMove = false;
    engine::NavMeshAgent* agent = _agent.Get();
    if (agent && agent->Enabled()) {
        agent->SetIsStopped(true);
        agent->ResetPath();
    }
    IsRunning(false);
    if (agent) agent->SetEnabled(false);
}
