/*
 * Keeps an enemy's hit points between zero and the maximum and passes changes on to the bar, the
 * collider and the listeners. SetMaxValue starts a life, Heal and TakeDamage change it, and the
 * hit that reaches zero ends it by switching the collider off, hiding the bar and raising OnDie.
 * After that both ignore further calls until the next reset.
 */
#include "Battle/Enemy/EnemyHealth.h"

#include "Battle/Bullets/IBullet.h"
#include "ObjectPooler.h"
#include "Utils.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

glm::vec3 EnemyHealth::Position() const { return transform().Position(); }

// A negative maximum becomes 0. Clearing _dead and enabling the collider undoes what a death did.
void EnemyHealth::ResetTo(int max) {
    health = maxHealth = std::max(max, 0);
    _dead = false;
    if (auto* c = _collider.Get()) c->SetEnabled(true);
}

void EnemyHealth::SetMaxValue(int max, int level) {
    ResetTo(max);
    if (HealthBar* bar = _healthBar.Get()) {
        bar->SetHealth(health, maxHealth, level);
        bar->Show();
    }
}

void EnemyHealth::Heal(int value) {
    if (_dead) return;
    // Widened to 64 bits so that a huge value cannot overflow before the clamp.
    health = int(std::clamp<int64_t>(int64_t(health) + value, 0, maxHealth));
    if (HealthBar* bar = _healthBar.Get()) bar->SetHealthWithOutValue(health, maxHealth, false);
}

void EnemyHealth::TakeDamage(int value, bool critical, IBullet* iBullet) {
    // A second bullet in the frame of death finds nothing more to do.
    if (_dead) return;
    health = int(std::clamp<int64_t>(int64_t(health) - value, 0, maxHealth));
    if (HealthBar* bar = _healthBar.Get()) bar->SetHealthWithOutValue(health, maxHealth, true);
    // Raised for the killing hit too, and with the full damage: 50 against 30 health leaves 0 but
    // reports 50.
    OnTakeDamage.Invoke(value, critical);
    SpawnBloodHit(iBullet);
    if (health > 0) return;
    // Set before OnDie is raised, so a listener that deals damage again is turned away at the top.
    _dead = true;
    if (auto* c = _collider.Get()) c->SetEnabled(false);
    if (HealthBar* bar = _healthBar.Get()) bar->Hide();
    OnDie.Invoke(iBullet);
}

void EnemyHealth::SpawnBloodHit(IBullet* iBullet) {
    // Damage without a bullet still counts; it just leaves no blood.
    if (!iBullet) return;
    ObjectPooler* pooler = ObjectPooler::instance.Get();
    if (!pooler) return;
    pooler->SpawnFromPool(ObjectPooler::BloodHit, iBullet->Position(),
                          Utils::LookRotation(iBullet->Direction(), glm::vec3(0, 1, 0)));
}

void EnemyHealth::Describe(nlohmann::ordered_json& description) const {
    description["current"] = health;
    description["max"] = maxHealth;
    description["dead"] = _dead;
}
