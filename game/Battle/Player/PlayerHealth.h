#pragma once
// Stub for the owner to fill: the player character's health.
#include "Battle/Bullets/IDamageable.h"
#include "engine/core/GameObject.h"

class PlayerHealth : public engine::Component, public IDamageable {
public:
    glm::vec3 Position() const override { return transform().Position(); }
    bool IsFullHealth() const { return _health == _maxHealth; }
    void SetMaxValue(int maxHealth) { _maxHealth = _health = maxHealth; }
    int MaxHealth() const { return _maxHealth; }
    void SetLastSavedHealth(int health) { _health = health < 0 ? 0 : (health > _maxHealth ? _maxHealth : health); }
    int GetLastSavedHealth() const { return _health; }
    void Heal(int value) override { SetLastSavedHealth(_health + value); }
    void HealMax() { Heal(_maxHealth); }
    void TakeDamage(int value, bool, IBullet*) override { SetLastSavedHealth(_health - value); }

    int _health = 100;
    int _maxHealth = 100;
};
