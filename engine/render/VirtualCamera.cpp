/*
 * Works out a camera pose from a follow target and a look-at target. UpdateCameraState settles the
 * position first, then turns from that position toward the look-at target. An invalid state or a
 * forced placement makes it jump to the targets; otherwise it moves by a damped share of the gap.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/VirtualCameraRegistry.h"

namespace engine {

namespace {
uint64_t s_activation = 0;

// Fraction of the way to cover in dt when `damping` seconds bring the error under 1%.
float DampFactor(float damping, float dt) {
    // Zero damping covers the whole gap at once and avoids dividing by zero.
    if (damping <= 0.0f) return 1.0f;
    // When dt equals damping, exp(-4.605) leaves 1% of the gap. With damping 1 and dt 1/60 the
    // step is about 7.4%, and two half steps cover as much as one whole step.
    return 1.0f - std::exp(-4.6051702f * dt / damping);
}
}  // namespace

void VirtualCamera::SetPriority(int priority) { _priority = priority; }

void VirtualCamera::SetFollow(Transform* target) { _follow = target ? &target->gameObject() : nullptr; }

Transform* VirtualCamera::Follow() const {
    GameObject* o = _follow.Get();
    return o ? &o->transform() : nullptr;
}

void VirtualCamera::SetLookAt(Transform* target) { _lookAt = target ? &target->gameObject() : nullptr; }

Transform* VirtualCamera::LookAt() const {
    GameObject* o = _lookAt.Get();
    return o ? &o->transform() : nullptr;
}

void VirtualCamera::ForceCameraPosition(const glm::vec3& position, const glm::quat& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    _state.position = position;
    _state.rotation = rotation;
    _state.lens = lens;
    _forced = true;
    _stateValid = true;
}

bool VirtualCamera::ConsumeForcedFlag() {
    bool f = _forced;
    _forced = false;
    return f;
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    if (deltaTime < 0.0f) deltaTime = 0.0f;
    Transform& t = transform();
    glm::vec3 position = t.Position();
    glm::quat rotation = t.Rotation();
    bool snap = !_stateValid || _forced;
    _forced = false;

    if (Transform* follow = Follow()) {
        glm::vec3 desired = follow->Position() + followOffset;
        if (snap) {
            position = desired;
        } else {
            for (int axis = 0; axis < 3; ++axis)
                position[axis] += (desired[axis] - position[axis]) * DampFactor(damping[axis], deltaTime);
        }
    }
    if (Transform* look = LookAt()) {
        glm::vec3 dir = look->Position() - position;
        // A target at the camera's own position gives no direction, and normalising it would yield
        // NaN; the rotation then stays.
        if (glm::dot(dir, dir) > 1e-8f) {
            glm::quat desired = LookRotation(glm::normalize(dir));
            rotation = snap ? desired : glm::slerp(rotation, desired, DampFactor(lookAtDamping, deltaTime));
        }
    }
    if (position != t.Position() || rotation != t.Rotation()) t.SetPositionAndRotation(position, rotation);
    _state.position = position;
    _state.rotation = rotation;
    _state.lens = lens;
    _stateValid = true;
}

void VirtualCamera::OnEnable() {
    _activationStamp = ++s_activation;
    // A state from an earlier activation is dropped, so the camera does not glide in from an old
    // pose; a pending forced one stays.
    _stateValid = _stateValid && _forced;
    VirtualCameraRegistry::Add(this);
}

void VirtualCamera::OnDisable() { VirtualCameraRegistry::Remove(this); }

}  // namespace engine
