#pragma once
// The lobby character's weapon pose: one animator layer per weapon animation set after Base, the
// held one at weight 1. After the rig has posed the character, the arms take the pose of the
// weighted layer (one hand forward, a long gun in both hands, a raised grenade, a held blade).
#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Component.h"

class SkinViewerAnimator : public engine::Component {
public:
    // Scene data.
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::CharacterRig> _rig;

    void SetWeaponAnimation(WeaponLayerAnimation layer);
    void LateUpdate() override;
};
