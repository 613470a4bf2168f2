#pragma once
// Poses the loot box's lid and shake from the opening clip's progress: the animator has states,
// not transform curves. The lid stays shut until 0.40 of "Open" and is open by 0.55; the box
// shakes by up to 4 degrees between 0.15 and 0.40.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LootBoxMotion : public engine::Component {
public:
    // Scene data.
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::GameObject> _body;  // shaken
    engine::Handle<engine::GameObject> _lid;   // hinged at its back edge
    float openAngle = -110.0f;

    static float LidAngle(float normalizedTime, float openAngle);
    static float ShakeAngle(float normalizedTime);

    void LateUpdate() override;
};
