#pragma once
// One tick of teleport: a burst where the boss stands, then it reappears at a reachable point at
// least minExclusionRadius away, within the teleport weapon's range.
#include "Battle/Enemy/Interface/IEnemySpecialAttack.h"
#include "engine/core/Object.h"

class EnemyNavigation;
class Weapon;

class TeleportingBossSpecialBehaviour : public IEnemySpecialAttack {
public:
    TeleportingBossSpecialBehaviour(EnemyNavigation* navigation, Weapon* weapon);

    void StartBehaviour() override {}
    void EndBehaviour() override {}
    EnemyState SpecialAttack(EnemyState state) override;

    float minExclusionRadius = 3.0f;

private:
    engine::Handle<EnemyNavigation> _navigation;
    engine::Handle<Weapon> _weapon;
};
