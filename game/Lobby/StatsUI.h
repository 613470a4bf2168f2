/*
 * Stores the five stats last given to Set, so the getters need not read the labels back; they
 * return 0 before that.
 */
#pragma once
// The lobby's stats line under the character preview.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class StatsUI : public engine::Component {
public:
    // Scene data.
    engine::Handle<engine::ui::Text> hpTMP, atkTMP, defTMP, spdTMP, powerTMP;
    // Joined directly to the number, so its trailing space is the separator: 250 shows as "POWER:
    // 250".
    std::string powerTag = "POWER: ";

    void Set(int health, int attack, int defense, int speed, int power);
    int Power() const { return _power; }
    int Health() const { return _health; }
    int Attack() const { return _attack; }
    int Defense() const { return _defense; }
    int Speed() const { return _speed; }

private:
    int _health = 0, _attack = 0, _defense = 0, _speed = 0, _power = 0;
};
