#include "engine/physics/CharacterJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

Rigidbody* CharacterJoint::ConnectedBody() const { return _connected.Get(); }

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connected = Handle<Rigidbody>(body);
    Rebuild();
}

void CharacterJoint::SetEnableProjection(bool enabled) {
    _enableProjection = enabled;
    if (IsInWorld()) _physics->World().SetJointProjection(_joint, _enableProjection, _projectionDistance, _projectionAngle);
}

void CharacterJoint::SetProjectionDistance(float distance) {
    _projectionDistance = std::max(0.0f, distance);
    if (IsInWorld()) _physics->World().SetJointProjection(_joint, _enableProjection, _projectionDistance, _projectionAngle);
}

void CharacterJoint::SetProjectionAngle(float angle) {
    _projectionAngle = angle;
    if (IsInWorld()) _physics->World().SetJointProjection(_joint, _enableProjection, _projectionDistance, _projectionAngle);
}

bool CharacterJoint::IsInWorld() const { return _physics && _joint && _physics->World().HasJoint(_joint); }

bool CharacterJoint::WorldAnchors(glm::vec3& onLimb, glm::vec3& onConnected) const {
    if (!IsInWorld()) return false;
    return _physics->World().JointWorldAnchors(_joint, onLimb, onConnected);
}

void CharacterJoint::Rebuild() {
    if (!_physics) return;
    if (IsInWorld()) _physics->World().DestroyJoint(_joint);
    _joint = 0;
    _physics->BuildJoint(*this);
}

void CharacterJoint::OnEnable() { PhysicsScene::Of(GetScene()).Register(*this); }

void CharacterJoint::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void CharacterJoint::OnDestroy() {
    if (_physics) _physics->Unregister(*this);
}

}  // namespace engine
