#pragma once
// A boss's health: the bar shows the boss's name instead of a level.
#include "Battle/Enemy/EnemyHealth.h"

#include <string>

class EnemyBossHealth : public EnemyHealth {
public:
    int GetHealth() const { return health; }
    using EnemyHealth::SetMaxValue;
    void SetMaxValue(int maxHealth, const std::string& text) {
        ResetTo(maxHealth);
        if (HealthBar* bar = GetHealthBar()) {
            bar->SetHealth(health, this->maxHealth, text);
            bar->Show();
        }
    }
};
