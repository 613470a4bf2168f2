/*
 * Manages a limb's cone-twist joint, whose solver side lives in the physics world and is reached
 * through _physics and _joint. Enabling registers the component with the scene's physics;
 * projection changes go straight to a live joint, while a new connected body makes the joint anew.
 * ClampPoseToLimits works on transforms alone and needs the stored reference rotation.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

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

// A nonzero id is not enough; the world is asked whether the joint still exists.
bool CharacterJoint::IsInWorld() const { return _physics && _joint && _physics->World().HasJoint(_joint); }

bool CharacterJoint::WorldAnchors(glm::vec3& onLimb, glm::vec3& onConnected) const {
    if (!IsInWorld()) return false;
    return _physics->World().JointWorldAnchors(_joint, onLimb, onConnected);
}

// Does nothing without a physics scene. The old joint is destroyed before its id is cleared, and
// the reference is dropped so the old pose no longer counts.
void CharacterJoint::Rebuild() {
    if (!_physics) return;
    _hasReference = false;
    if (IsInWorld()) _physics->World().DestroyJoint(_joint);
    _joint = 0;
    _physics->BuildJoint(*this);
}

namespace {

// The largest swing the elliptical cone allows about a swing axis in the frame's y-z plane: swing1
// about z, swing2 about y, the ellipse between them (as the solver measures it).
float SwingLimitAbout(const glm::vec3& swingAxis, float span1, float span2) {
    // Treats the axis as a direction in the ellipse and returns its radius there, in the unit of
    // the spans. An axis along y gives span2, one along z gives span1. Spans of 40 and 20 give
    // about 25.3 halfway between. Both must be above zero.
    float xe = swingAxis.y, ye = -swingAxis.z;
    if (std::abs(xe) <= 1e-6f) return span1;
    float slope2 = (ye * ye) / (xe * xe);
    float norm = 1.0f / (span2 * span2) + slope2 / (span1 * span1);
    return std::sqrt((1.0f + slope2) / norm);
}

}  // namespace

bool CharacterJoint::ClampPoseToLimits() {
    if (!_hasReference) return false;
    // A little inside the limits, so the solver starts with them slack.
    constexpr float Room = 0.9f;
    Transform& t = transform();
    glm::quat cr(1.0f, 0.0f, 0.0f, 0.0f);
    if (Rigidbody* c = _connected.Get()) {
        cr = c->transform().Rotation();
    } else if (_connected.Id().slot != 0) {
        // An empty handle with a nonzero slot once named a body, unlike a joint to the world,
        // which keeps the identity rotation above.
        return false;  // the connected body is gone
    }
    glm::quat rotation = t.Rotation();
    // The deviation from the reference, in the joint's frame: twist about x, swing about y and z.
    glm::quat frame = glm::quat_cast(ConeTwistFrame(axis, swingAxis));
    // Comes out as identity when the limb's rotation equals cr * _referenceRotation, the pose the
    // limits are centred on.
    glm::quat deviation = glm::inverse(frame) * glm::inverse(_referenceRotation) * glm::inverse(cr) * rotation * frame;
    deviation = glm::normalize(deviation);
    const glm::vec3 x(1.0f, 0.0f, 0.0f);
    glm::vec3 cone = deviation * x;
    float d = std::clamp(glm::dot(x, cone), -1.0f, 1.0f);
    glm::quat swing;
    // For opposite directions the cross product vanishes and gives no axis, so a half turn about z
    // is chosen.
    if (d < -0.9999f) {
        swing = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    } else {
        glm::vec3 c = glm::cross(x, cone);
        // Shortest rotation from x to cone, built from 1 + dot and the cross product.
        swing = glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
    }
    // Since deviation is swing * twist, taking out the swing leaves a turn about x.
    glm::quat twist = glm::normalize(glm::inverse(swing) * deviation);
    // A quaternion and its negative are the same rotation; w >= 0 keeps the angle within half a
    // turn either way.
    if (twist.w < 0.0f) twist = -twist;
    float twistAngle = 2.0f * std::atan2(twist.x, twist.w);
    float swingAngle = std::acos(d);
    glm::vec3 swingDir = glm::length(glm::vec3(swing.x, swing.y, swing.z)) > 1e-6f
                             ? glm::normalize(glm::vec3(swing.x, swing.y, swing.z))
                             : glm::vec3(0.0f, 0.0f, 1.0f);
    float span1 = glm::radians(std::max(swing1Limit, 0.5f));
    float span2 = glm::radians(std::max(swing2Limit, 0.5f));
    // Half the range on each side of the reference: -20 to 70 gives 45, or 40.5 after Room. The
    // floor of 0.5 degrees keeps the spans above zero.
    float twistSpan = glm::radians(std::max((highTwistLimit - lowTwistLimit) * 0.5f, 0.5f));
    float swingMax = Room * SwingLimitAbout(swingDir, span1, span2);
    float twistMax = Room * twistSpan;
    if (swingAngle <= swingMax && std::abs(twistAngle) <= twistMax) return false;
    glm::quat clamped = glm::angleAxis(std::min(swingAngle, swingMax), swingDir) *
                        glm::angleAxis(std::clamp(twistAngle, -twistMax, twistMax), x);
    // Undoes the change of frame made for deviation, with the clamped rotation in its place.
    glm::quat turned = glm::normalize(cr * _referenceRotation * frame * clamped * glm::inverse(frame));
    // Turn about the anchor, which stays where it is.
    glm::vec3 anchorWorld = t.TransformPoint(anchor);
    // The anchor's offset without the old rotation; turning it by the new one gives the position
    // that keeps the anchor still.
    glm::vec3 offset = glm::inverse(rotation) * (anchorWorld - t.Position());
    t.SetPositionAndRotation(anchorWorld - turned * offset, turned);
    return true;
}

void CharacterJoint::OnEnable() { PhysicsScene::Of(GetScene()).Register(*this); }

void CharacterJoint::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void CharacterJoint::OnDestroy() {
    if (_physics) _physics->Unregister(*this);
}

}  // namespace engine
