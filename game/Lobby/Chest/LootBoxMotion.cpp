/*
 * Turns the animator's progress into two rotations every frame. The angle functions are static and
 * depend only on their arguments, so the pose can be computed for any moment without a scene.
 */
#include "Lobby/Chest/LootBoxMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

// Smoothstep between the two times, so the lid starts and stops gently. At t = 0.475, u is 0.5 and
// the lid is exactly half open: -55 degrees for an open angle of -110.
float LootBoxMotion::LidAngle(float t, float open) {
    float u = std::clamp((t - 0.40f) / 0.15f, 0.0f, 1.0f);
    return open * u * u * (3.0f - 2.0f * u);
}

float LootBoxMotion::ShakeAngle(float t) {
    if (t < 0.15f || t > 0.40f) return 0.0f;
    // The swing reaches its full 4 degrees at u = 0.5, which is t = 0.275.
    float u = (t - 0.15f) / 0.25f;
    // Grows towards the lid's burst; a whole number of swings so it ends at rest.
    return 4.0f * std::sin(u * 6.0f * 2.0f * 3.14159265f) * std::min(1.0f, u * 2.0f);
}

void LootBoxMotion::LateUpdate() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Any other state counts as progress 0, which shuts the lid and levels the box; past the
    // clip's end the clamp holds the lid open.
    float t = info.IsName("Open") ? std::clamp(info.normalizedTime, 0.0f, 1.0f) : 0.0f;
    if (engine::GameObject* lid = _lid.Get())
        lid->transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(LidAngle(t, openAngle), 0.0f, 0.0f))));
    if (engine::GameObject* body = _body.Get())
        body->transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, ShakeAngle(t)))));
}
