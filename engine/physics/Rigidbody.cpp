/*
 * Keeps a body's settings in fields and passes them on to an object in the physics world while one
 * exists. OnEnable registers the body with its scene's PhysicsScene, and OnDisable and OnDestroy
 * take it out again. Settings changed while _object is 0 are only stored, and Apply sends them
 * later. Velocities, forces and sleep calls have no stored copy, so without an object they are
 * dropped or read as zero. Pose reads fall back to the transform instead.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsScene.h"

#include <cmath>

namespace engine {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Sends the stored settings in one pass, so values set before the object existed take effect.
// Interpolation and the solver counts are not among them; their setters deal with PhysicsScene or
// just store the value.
void Rigidbody::Apply() {
    if (!_object) return;
    PhysicsWorld& w = _physics->World();
    w.SetMotion(_object, _isKinematic ? MotionType::Kinematic : MotionType::Dynamic);
    w.SetMass(_object, _mass);
    w.SetUseGravity(_object, _useGravity);
    w.SetDrag(_object, _drag, _angularDrag);
    w.SetConstraints(_object, _constraints);
    w.SetCollisionDetection(_object, _collisionDetection);
}

void Rigidbody::SetMass(float mass) {
    // The negated comparison also refuses NaN, for which every ordered comparison is false.
    // Infinity passes that half and is caught by isfinite.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody.SetMass: mass {0} is not positive.", mass);
        return;
    }
    _mass = mass;
    if (_object) _physics->World().SetMass(_object, mass);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // An unchanged value stops here, so MotionChanged is raised only for a real switch.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (_object) {
        _physics->World().SetMotion(_object, kinematic ? MotionType::Kinematic : MotionType::Dynamic);
        _physics->MotionChanged(*this);
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_object) _physics->World().SetUseGravity(_object, useGravity);
}

void Rigidbody::SetDrag(float drag) {
    // Zero is allowed; NaN fails the comparison and is refused along with negative values.
    if (!(drag >= 0.0f)) {
        Log::Error("Rigidbody.SetDrag: drag {0} is negative.", drag);
        return;
    }
    _drag = drag;
    // The world takes both drags in one call, so the stored angular value goes along unchanged.
    if (_object) _physics->World().SetDrag(_object, _drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f)) {
        Log::Error("Rigidbody.SetAngularDrag: drag {0} is negative.", drag);
        return;
    }
    _angularDrag = drag;
    if (_object) _physics->World().SetDrag(_object, _drag, _angularDrag);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    _constraints = constraints;
    if (_object) _physics->World().SetConstraints(_object, constraints);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
    if (_interpolation == interpolation) return;
    _interpolation = interpolation;
    if (_object) _physics->InterpolationChanged(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    if (_object) _physics->World().SetCollisionDetection(_object, mode);
}

void Rigidbody::SetSolverIterations(int count) {
    _solverIterations = count < 1 ? 1 : count;
    // Tests _physics rather than _object, because this call goes to the scene and uses no object
    // id.
    if (_physics) _physics->SolverIterationsChanged();
}
void Rigidbody::SetSolverVelocityIterations(int count) { _solverVelocityIterations = count < 1 ? 1 : count; }

glm::vec3 Rigidbody::Velocity() const { return _object ? _physics->World().LinearVelocity(_object) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (_object) _physics->World().SetLinearVelocity(_object, velocity);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _object ? _physics->World().AngularVelocity(_object) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (_object) _physics->World().SetAngularVelocity(_object, velocity);
}

glm::vec3 Rigidbody::Position() const {
    // Without an object the transform's position is the answer, so callers get a usable pose
    // before registration too.
    if (!_object) return const_cast<Rigidbody*>(this)->transform().Position();
    glm::vec3 p;
    glm::quat r;
    _physics->World().GetPose(_object, p, r);
    return p;
}

glm::quat Rigidbody::Rotation() const {
    if (!_object) return const_cast<Rigidbody*>(this)->transform().Rotation();
    glm::vec3 p;
    glm::quat r;
    _physics->World().GetPose(_object, p, r);
    return r;
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    if (!_object || !Finite(position)) return;
    // SetPose needs a whole pose, so the present rotation is read back and passed with the new
    // position. A position holding NaN or infinity is ignored without a log line.
    _physics->World().SetPose(_object, position, Rotation());
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    if (!_object) return;
    _physics->World().SetPose(_object, Position(), rotation);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    return _object ? _physics->World().WorldCenterOfMass(_object) : const_cast<Rigidbody*>(this)->transform().Position();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!_object || !Finite(position)) return;
    // The first move takes the body's present rotation as the other half of the target. While
    // _moved stays set, that half is kept: MoveRotation(r) followed by MovePosition(p) sends the
    // pose (p, r), not p with the old rotation.
    if (!_moved) _moveRotation = Rotation();
    _moved = true;
    _physics->Moved(*this);
    _moveTarget = position;
    _physics->World().MovePose(_object, _moveTarget, _moveRotation);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!_object) return;
    // Mirror of MovePosition: the present position is captured only if no move is pending, so an
    // earlier position target is not lost.
    if (!_moved) _moveTarget = Position();
    _moved = true;
    _physics->Moved(*this);
    _moveRotation = rotation;
    _physics->World().MovePose(_object, _moveTarget, _moveRotation);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_object) _physics->World().AddForce(_object, force, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (_object) _physics->World().AddForceAtPosition(_object, force, position, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_object) _physics->World().AddTorque(_object, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_object) _physics->World().AddExplosionForce(_object, force, position, radius, upwardsModifier, mode);
}

// A body without an object counts as awake.
bool Rigidbody::IsSleeping() const { return _object && _physics->World().IsSleeping(_object); }

void Rigidbody::WakeUp() {
    if (_object) _physics->World().WakeUp(_object);
}

void Rigidbody::Sleep() {
    if (_object) _physics->World().Sleep(_object);
}

void Rigidbody::OnEnable() { PhysicsScene::Of(GetScene()).Register(*this); }

void Rigidbody::OnDisable() {
    // _physics starts as null, so a body that was never registered skips the call.
    if (_physics) _physics->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (_physics) _physics->Unregister(*this);
}

}  // namespace engine
