#pragma once
// The patrol route of an enemy, filled by the level templates.
#include "Battle/Enemy/PatrolPoint.h"
#include "engine/core/Component.h"

#include <vector>

class PatrolEnemy : public engine::Component {
public:
    std::vector<PatrolPoint> patrolPoints;
};
