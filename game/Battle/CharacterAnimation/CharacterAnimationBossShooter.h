#pragma once
// The shooter boss switches between two controllers of its own around its special attack.
#include <memory>

#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"

class CharacterAnimationBossShooter : public CharacterAnimationEnemy {
public:
    std::shared_ptr<const engine::AnimatorController> _firstAnimatorController;
    std::shared_ptr<const engine::AnimatorController> _secondAnimatorController;

    void ChangeAnimatorFirst() { Change(_firstAnimatorController); }
    void ChangeAnimatorSecond() { Change(_secondAnimatorController); }

private:
    void Change(const std::shared_ptr<const engine::AnimatorController>& controller) {
        if (engine::Animator* a = GetAnimator(); a && controller) a->SetRuntimeAnimatorController(controller);
    }
};
