#pragma once
// The teleporting boss's strike: a melee attack that also leaves a burst where the weapon stood.
#include <string>

#include "Battle/Weapons/Melee.h"

class Teleport : public Melee {
public:
    std::string teleportParticle;  // the effect template; it removes itself once played

    void AttackRegistrationStarted() override;
    virtual void CreateEffect();
};
