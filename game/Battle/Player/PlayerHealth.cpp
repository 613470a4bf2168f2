/*
 * Keeps the player's health between 0 and the maximum and turns a hit into bar, event and death
 * updates. SetMaxValue comes first, since the later setters clamp against the maximum it stores.
 * TakeDamage is the path that raises OnDie, and the two quest checks read the values it leaves
 * behind.
 */
#include "Battle/Player/PlayerHealth.h"

#include <algorithm>
#include <cstdint>

#include "GlobalEventManager.h"
#include "Quests/QuestManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace {
// Sums in 64 bits so a huge delta cannot wrap before the clamp; a negative max counts as 0. With
// max 100, 30 - 50 gives 0 and 90 + 25 gives 100.
int ClampedSum(int health, int64_t delta, int max) {
    return int(std::clamp<int64_t>(int64_t(health) + delta, 0, std::max(max, 0)));
}
}  // namespace

glm::vec3 PlayerHealth::Position() const { return transform().Position(); }

void PlayerHealth::RefreshBar() {
    if (HealthBar* bar = _healthBar.Get()) bar->SetHealth(_health, _maxHealth);
}

void PlayerHealth::SetMaxValue(int maxHealth) {
    _health = _maxHealth = maxHealth;
    RefreshBar();
    if (HealthBar* bar = _healthBar.Get()) bar->Show();
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
}

void PlayerHealth::SetLastSavedHealth(int health) {
    _health = std::clamp(health, 0, std::max(_maxHealth, 0));
    RefreshBar();
}

void PlayerHealth::Heal(int value) {
    _health = ClampedSum(_health, value, _maxHealth);
    RefreshBar();
}

void PlayerHealth::TakeDamage(int value, bool critical, IBullet* iBullet) {
    if (_isDead || _inCabin) return;
    _isDamageTaken = true;
    // Widened before the minus, because negating the smallest int would overflow.
    _health = ClampedSum(_health, -int64_t(value), _maxHealth);
    if (HealthBar* bar = _healthBar.Get()) bar->TakeDamage(_health, _maxHealth);
    OnTakeDamage.Invoke(value, critical);
    if (_health > 0) return;
    // The flag and the collider change before OnDie, so a listener that asks IsDead already gets
    // true.
    SetIsDead(true);
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
    if (HealthBar* bar = _healthBar.Get()) bar->Hide();
    OnDie.Invoke(iBullet);
}

// Clearing the flag needs health above 0: at 0 the call sets it instead and reports the kill, so
// restore health first.
void PlayerHealth::SetIsDead(bool value) {
    if (_health <= 0 && !value) {
        _isDead = true;
        engine::Log::Warning("У игрока нету здоровья!");
        GlobalEventManager::PlayerKilled();
        return;
    }
    _isDead = value;
}

void PlayerHealth::ChechHealthForQuestWithoutDamage() {
    if (_isDamageTaken) return;
    if (QuestManager* quests = QuestManager::instance.Get())
        quests->IncrementQuestProgress(QuestType::CompleteDungeonWithoutDamage, 1);
}

void PlayerHealth::CheckHealthForQuestWithLowHealth() {
    if (_maxHealth <= 0) return;
    // Strictly below 5 percent: 4 of 100 counts, 5 of 100 does not.
    if (float(_health) / float(_maxHealth) * 100.0f >= 5.0f) return;
    if (QuestManager* quests = QuestManager::instance.Get())
        quests->IncrementQuestProgress(QuestType::CompleteDungeonWithLowHealth, 1);
}

void PlayerHealth::Describe(nlohmann::ordered_json& description) const {
    description["current"] = _health;
    description["max"] = _maxHealth;
    description["dead"] = _isDead;
}
