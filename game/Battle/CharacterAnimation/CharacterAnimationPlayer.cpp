#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"

void CharacterAnimationPlayer::SetAnimatorController(WeaponLayerAnimation layerAnimation) {
    _currentLayer = layerAnimation;
    engine::Animator* a = GetAnimator();
    if (!a || !_animators) return;
    // Swapping resets the parameters; the per-step writes of movement and aiming restore them.
    if (auto controller = _animators->Get(layerAnimation)) a->SetRuntimeAnimatorController(controller);
}
