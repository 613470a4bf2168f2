#pragma once
// What the ragdoll needs of a character's animation driver at death.
class ICharacterAnimation {
public:
    virtual ~ICharacterAnimation() = default;
    virtual void DisableAnimator() = 0;
};
