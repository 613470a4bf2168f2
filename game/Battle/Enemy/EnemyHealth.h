#pragma once
// The health of an enemy: the target its bullets hit (IDamageable), its world-space bar, the
// hit reaction event and the death event.
#include "Battle/Bullets/IDamageable.h"
#include "Battle/DieEvent.h"
#include "Battle/HealthBar.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Inspectable.h"
#include "engine/physics/Collider.h"

class EnemyHealth : public engine::Component, public IDamageable, public engine::Inspectable {
public:
    engine::Handle<HealthBar> _healthBar;
    engine::Handle<engine::Collider> _collider;
    int health = 0;
    int maxHealth = 0;

    engine::Event<int, bool> OnTakeDamage;
    DieEvent OnDie;

    glm::vec3 Position() const override;
    void Heal(int value) override;
    void TakeDamage(int value, bool critical, IBullet* iBullet) override;
    void SetMaxValue(int maxHealth, int level);

    engine::Collider* SelfCollider() const { return _collider.Get(); }
    HealthBar* GetHealthBar() const { return _healthBar.Get(); }
    // Bosses show their health on a popup bar instead.
    void SetHealthBar(HealthBar* bar) { _healthBar = engine::Handle<HealthBar>(bar); }
    bool IsDead() const { return _dead; }
    // Current, max and dead.
    void Describe(nlohmann::ordered_json& description) const override;

protected:
    void ResetTo(int max);

private:
    void SpawnBloodHit(IBullet* iBullet);
    bool _dead = false;
};
