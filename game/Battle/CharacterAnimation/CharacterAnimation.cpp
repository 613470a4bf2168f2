/*
 * Turns movement, shooting and aiming calls into animator parameters and layer weights. Aim and
 * StopAim share one smoothed weight, which moves a step towards its target per call, so they are
 * meant to be called repeatedly while the state lasts. An absent animator is skipped, yet the
 * smoothed weight still advances.
 */
#include "Battle/CharacterAnimation/CharacterAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void CharacterAnimation::DisableAnimator() {
    if (engine::Animator* a = GetAnimator()) a->SetEnabled(false);
}

void CharacterAnimation::SetAnimatorController(WeaponLayerAnimation layerAnimation) { _currentLayer = layerAnimation; }

void CharacterAnimation::RunMovement(bool isControls) {
    if (engine::Animator* a = GetAnimator()) a->SetBool(runHash, isControls);
}

void CharacterAnimation::WalkMovement(bool isControls) {
    if (engine::Animator* a = GetAnimator()) a->SetBool(walkHash, isControls);
}

void CharacterAnimation::Shoot() {
    if (engine::Animator* a = GetAnimator()) a->SetTrigger(shootHash);
}

void CharacterAnimation::SetLayerWeight(int layer, float weight) {
    engine::Animator* a = GetAnimator();
    // The upper bound lets controllers with fewer layers share this code; weights for layers they
    // lack are dropped.
    if (a && layer < a->LayerCount()) a->SetLayerWeight(layer, weight);
}

void CharacterAnimation::SmoothAimWeight(float target) {
    targetAimWeight = target;
    float speed = _weightChangeSpeed == 0.0f ? 1.0f : _weightChangeSpeed;
    // Closes a share of the remaining gap: at speed 20 and a 0.02 s frame the share is 0.4, so a
    // weight of 0 heading for 1 becomes 0.4, then 0.64. The clamp prevents overshoot on long
    // frames.
    _currentAimWeight += (target - _currentAimWeight) * std::clamp(engine::Time::DeltaTime() * speed, 0.0f, 1.0f);
}

void CharacterAnimation::Aim(const glm::vec3& directionToTarget, bool isReloading) {
    if (_currentLayer == WeaponLayerAnimation::Base) return;
    float target = isReloading ? 0.2f : 1.0f;
    SmoothAimWeight(target);
    if (engine::Animator* a = GetAnimator()) {
        a->SetBool(aimHash, true);
        a->SetBool(reloadingHash, isReloading);
    }
    SetLayerWeight(1, _currentAimWeight);
    SetLayerWeight(2, target);
    SetLayerWeight(3, 0.0f);
    SetAngle(directionToTarget);
}

void CharacterAnimation::StopAim() {
    if (_currentLayer == WeaponLayerAnimation::Base) {
        SetLayerWeight(3, 0.0f);
        return;
    }
    SmoothAimWeight(0.0f);
    engine::Animator* a = GetAnimator();
    if (a) {
        a->SetBool(aimHash, false);
        a->SetBool(reloadingHash, false);
    }
    // Layer 1 drops at once; the smoothed weight keeps falling and is where the next Aim resumes.
    SetLayerWeight(1, 0.0f);
    SetLayerWeight(2, 0.0f);
    SetLayerWeight(3, _layerWithGunWeight);
    if (a) a->SetFloat(aimAngleHash, 0.0f);
}

void CharacterAnimation::SetAngle(const glm::vec3& direction) {
    float length = glm::length(direction);
    // A direction too short to normalise becomes zero, which leaves the angle at 0.
    glm::vec3 d = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    glm::vec3 f = transform().Forward();
    float denominator = glm::length(d) * glm::length(f);
    float angle = 0.0f;
    if (denominator >= 1e-15f) angle = std::acos(std::clamp(glm::dot(d, f) / denominator, -1.0f, 1.0f)) * 57.29578f;
    // The arc cosine has no sign, so the up axis supplies it: a target 30 degrees below forward
    // gives -30. One straight behind gives 180, which the final clamp cuts to 90.
    if (glm::dot(d, transform().Up()) < 0.0f) angle = -angle;
    if (engine::Animator* a = GetAnimator()) a->SetFloat(aimAngleHash, std::clamp(angle, MinAimAngle, MaxAimAngle));
}
