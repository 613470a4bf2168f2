#pragma once
#include "Battle/Enemy/EnemyState.h"

// The behaviour an enemy runs while in the Patrol state.
class IEnemyPatrol {
public:
    virtual ~IEnemyPatrol() = default;
    // Once, each time the state is entered.
    virtual void StartBehaviour() = 0;
    // When the state is left through a state change.
    virtual void EndBehaviour() = 0;
    // Every frame while in the state: the state wanted next (the argument keeps it).
    virtual EnemyState Patrol(EnemyState state) = 0;
};
