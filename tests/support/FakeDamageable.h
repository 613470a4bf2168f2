#pragma once
// A test double of a character's health: records every hit and heal, and can stand behind a
// collider on a damageable layer.
#include <vector>

#include "Battle/Bullets/IDamageable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class FakeDamageable : public engine::Component, public IDamageable {
public:
    struct Hit {
        int value;
        bool critical;
        IBullet* bullet;
    };
    std::vector<Hit> hits;
    std::vector<int> heals;
    int health = 100;

    glm::vec3 Position() const override { return transform().Position(); }
    void Heal(int value) override { heals.push_back(value); }
    void TakeDamage(int value, bool critical, IBullet* bullet) override {
        hits.push_back({value, critical, bullet});
        health -= value;
    }
};
