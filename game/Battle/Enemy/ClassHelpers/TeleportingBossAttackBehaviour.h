#pragma once
// The teleporting boss's attack: as the ordinary one, but a reload sends it back to the chase,
// where it keeps its distance.
#include "Battle/Enemy/AttackBehaviour.h"

class TeleportingBossAttackBehaviour : public AttackBehaviour {
public:
    using AttackBehaviour::AttackBehaviour;

    EnemyState Attack(EnemyState state) override;

protected:
    virtual EnemyState WeaponIsReloading() { return EnemyState::Chase; }
};
