#include "Lobby/SkinViewerAnimator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void SkinViewerAnimator::SetWeaponAnimation(WeaponLayerAnimation layer) {
    const int value = int(layer);
    if (value < 0 || value > int(WeaponLayerAnimation::Melee)) {
        engine::Log::Error("SkinViewerAnimator.SetWeaponAnimation.layer {0} - ArgumentOutOfRangeException", ToString(layer));
        throw engine::ArgumentOutOfRange("layer");
    }
    engine::Animator* animator = _animator.Get();
    if (!animator) {
        engine::Log::Error("SkinViewerAnimator.SetWeaponAnimation: the animator is missing.");
        return;
    }
    for (int i = 1; i <= 5 && i < animator->LayerCount(); ++i) animator->SetLayerWeight(i, i == value ? 1.0f : 0.0f);
}

void SkinViewerAnimator::LateUpdate() {
    engine::Animator* animator = _animator.Get();
    engine::CharacterRig* rig = _rig.Get();
    if (!animator || !rig) return;
    // Arm angles (pitch, yaw, roll in degrees) for each held set: right arm, then left arm.
    static const glm::vec3 poses[6][2] = {
        {{0, 0, 0}, {0, 0, 0}},            // Base: the rig's own idle
        {{-80, 0, 0}, {-10, 0, 8}},        // Handgun: one hand forward
        {{-60, -10, 0}, {-70, -40, 0}},    // Shotgun: both hands on a long gun
        {{-65, -8, 0}, {-78, -38, 0}},     // Rifle
        {{-170, 0, -10}, {-15, 0, 10}},    // Grenade: raised over the shoulder
        {{-35, 0, -25}, {-10, 0, 10}},     // Melee: a blade held out low
    };
    glm::vec3 right(0.0f), left(0.0f);
    float total = 0.0f;
    for (int i = 1; i <= 5 && i < animator->LayerCount(); ++i) {
        float w = animator->GetLayerWeight(i);
        if (w <= 0.0f) continue;
        right += poses[i][0] * w;
        left += poses[i][1] * w;
        total += w;
    }
    if (total <= 0.0f) return;
    right /= std::max(total, 1.0f);
    left /= std::max(total, 1.0f);
    const float blend = std::min(total, 1.0f);
    auto apply = [blend](engine::Transform* t, const glm::vec3& euler) {
        if (!t) return;
        glm::quat target(glm::radians(euler));
        t->SetLocalRotation(glm::slerp(t->LocalRotation(), target, blend));
    };
    apply(rig->PartTransform(engine::RigPartId::ArmRight), right);
    apply(rig->PartTransform(engine::RigPartId::ArmLeft), left);
}
