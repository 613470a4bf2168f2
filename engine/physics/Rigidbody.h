#pragma once
// A body under physics. Its colliders are those on its object and on children without a body of
// their own. While the object's transform is moved by code the body is teleported along; a
// dynamic body writes its pose back to the transform after each step.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsScene;

class Rigidbody : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    uint32_t Constraints() const { return _constraints; }
    void SetConstraints(uint32_t constraints);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Kept per body; the world solves with the largest count among its bodies.
    int SolverIterations() const { return _solverIterations; }
    void SetSolverIterations(int count);
    int SolverVelocityIterations() const { return _solverVelocityIterations; }
    void SetSolverVelocityIterations(int count);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // The body's own pose, which may differ from the transform while interpolating.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    glm::vec3 WorldCenterOfMass() const;
    // Moves through the next step: a kinematic body sweeps and pushes, a dynamic one is placed.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    bool IsInWorld() const { return _object != 0; }
    PhysicsObjectId ObjectId() const { return _object; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    void Apply();

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    uint32_t _constraints = RigidbodyConstraintsNone;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    int _solverIterations = 6;
    int _solverVelocityIterations = 1;

    // Kept by PhysicsScene.
    PhysicsScene* _physics = nullptr;
    PhysicsObjectId _object = 0;
    uint64_t _syncedVersion = ~0ull;
    int _layer = 0;
    uint64_t _sequence = 0;
    TransformWatch _watch;  // linked to its transform while registered
    bool _moved = false;
    bool _movedListed = false;  // in the scene's list of bodies given a move
    glm::vec3 _moveTarget{0.0f};
    glm::quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Poses at the last two steps, for interpolation.
    glm::vec3 _previousPos{0.0f}, _currentPos{0.0f};
    glm::quat _previousRot{1.0f, 0.0f, 0.0f, 0.0f}, _currentRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
