#pragma once
// Stand-in for the player character's health: what the run store reads of it.
#include "engine/core/Component.h"

class PlayerHealth : public engine::Component {
public:
    bool IsDead() const { return _isDead; }
    int CurrentHealth() const { return _health; }
    int _health = 0;
    bool _isDead = true;
    void SetIsDead(bool value) { _isDead = value; }
};
