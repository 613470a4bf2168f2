#pragma once
// The lobby's stats line under the character preview.
#include <string>

#include "engine/core/Component.h"

class StatsUI : public engine::Component {
public:
    void Set(int health, int attack, int defense, int speed, int power) {
        _health = health, _attack = attack, _defense = defense, _speed = speed, _power = power;
    }
    int Power() const { return _power; }
    int Health() const { return _health; }
    int Attack() const { return _attack; }
    int Defense() const { return _defense; }
    int Speed() const { return _speed; }

private:
    int _health = 0, _attack = 0, _defense = 0, _speed = 0, _power = 0;
};
