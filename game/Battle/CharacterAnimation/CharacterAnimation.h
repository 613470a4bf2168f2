/*
 * The current layer decides whether aiming runs: with Base, Aim returns at once and StopAim just
 * clears layer 3. Subclasses choose that layer by overriding SetAnimatorController, which
 * therefore has to run before aiming can show.
 */
#pragma once
// Drives a character's animator: movement flags, the shot trigger, the smoothed aim blend over
// layers 1 to 3 and the signed aim angle. Shared by the player character, enemies and bosses.
#include <glm/vec3.hpp>

#include "Battle/CharacterAnimation/ICharacterAnimation.h"
#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class CharacterAnimation : public engine::Component, public ICharacterAnimation {
public:
    // Limits in degrees for the signed angle sent to the animator; positive is towards the
    // character's up axis.
    static constexpr float MinAimAngle = -90.0f;
    static constexpr float MaxAimAngle = 90.0f;

    engine::Handle<engine::Animator> animator;

    void DisableAnimator() override;
    virtual void SetAnimatorController(WeaponLayerAnimation layerAnimation);
    virtual void StopAim();
    virtual void Aim(const glm::vec3& directionToTarget, bool isReloading);

    void RunMovement(bool isControls);
    void WalkMovement(bool isControls);
    void Shoot();

    WeaponLayerAnimation CurrentLayer() const { return _currentLayer; }
    float CurrentAimWeight() const { return _currentAimWeight; }
    float TargetAimWeight() const { return targetAimWeight; }

    // Weight that StopAim gives layer 3 while a weapon is held but not aimed.
    float _layerWithGunWeight = 1.0f;
    // Rate at which the aim weight closes its gap, per second; 0 is treated as 1. At 20, a frame
    // of 0.05 s or longer closes it whole.
    float _weightChangeSpeed = 20.0f;

protected:
    // Can be null, so callers check the result before use.
    engine::Animator* GetAnimator() const { return animator.Get(); }
    void SetLayerWeight(int layer, float weight);

    const int runHash = engine::Animator::StringToHash("Run");
    const int walkHash = engine::Animator::StringToHash("Walk");
    const int aimHash = engine::Animator::StringToHash("Aim");
    const int reloadingHash = engine::Animator::StringToHash("Reloading");
    const int shootHash = engine::Animator::StringToHash("Shoot");
    const int aimAngleHash = engine::Animator::StringToHash("AimAngle");

    // Carried over between Aim and StopAim, so that a quick return to aiming resumes midway.
    float _currentAimWeight = 0.0f;
    float targetAimWeight = 0.0f;
    WeaponLayerAnimation _currentLayer = WeaponLayerAnimation::Base;

private:
    void SmoothAimWeight(float target);
    void SetAngle(const glm::vec3& direction);
};
