#pragma once
// The player character's health: whole numbers within 0..max, the dead flag the rest of the game
// asks, the hit and death events, and the two health quests.
#include "Battle/Bullets/IDamageable.h"
#include "Battle/DieEvent.h"
#include "Battle/HealthBar.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Inspectable.h"
#include "engine/physics/Collider.h"

class PlayerHealth : public engine::Component, public IDamageable, public engine::Inspectable {
public:
    engine::Handle<HealthBar> _healthBar;
    engine::Handle<engine::Collider> _collider;

    engine::Event<int, bool> OnTakeDamage;
    DieEvent OnDie;

    glm::vec3 Position() const override;
    engine::Collider* SelfCollider() const { return _collider.Get(); }
    bool IsDead() const { return _isDead; }
    bool IsFullHealth() const { return _health == _maxHealth; }
    int CurrentHealth() const { return _health; }
    int MaxHealth() const { return _maxHealth; }
    bool IsDamageTaken() const { return _isDamageTaken; }
    // Current, max and dead.
    void Describe(nlohmann::ordered_json& description) const override;

    void SetMaxValue(int maxHealth);
    void SetIsDead(bool value);
    void SetLastSavedHealth(int health);
    int GetLastSavedHealth() const { return _health; }
    void Heal(int value) override;
    void HealMax() { Heal(_maxHealth); }
    // Nothing lands while the dead flag is set or while a cabin carries the character: a bullet
    // still in flight must not start a second battle ending.
    void TakeDamage(int value, bool critical, IBullet* iBullet) override;
    // Set from the cabin ride's start until play starts again.
    void SetInCabin(bool inCabin) { _inCabin = inCabin; }
    bool InCabin() const { return _inCabin; }

    void ChechHealthForQuestWithoutDamage();
    void CheckHealthForQuestWithLowHealth();

private:
    void RefreshBar();

    int _health = 0;
    int _maxHealth = 0;
    bool _isDead = true;
    bool _isDamageTaken = false;
    bool _inCabin = false;
};
