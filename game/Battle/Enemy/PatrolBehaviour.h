#pragma once
// Walk a route, in a loop or back and forth, and look for the player character on the way.
#include "Battle/Enemy/EnemyBehaviourParts.h"
#include "Battle/Enemy/Interface/IEnemyPatrol.h"
#include "engine/core/GameObject.h"

#include <vector>

class EnemyNavigation;
class PatrolEnemy;

class PatrolBehaviour : public IEnemyPatrol {
public:
    // The route's points are copied here once; later edits of the list have no effect.
    PatrolBehaviour(engine::Transform* transform, PlayerController* playerController, engine::Transform* rotator,
                    EnemyNavigation* navigation, PatrolEnemy* patrolEnemy, float chaseRange, bool patrolPingPong);

    void StartBehaviour() override;
    void EndBehaviour() override;
    EnemyState Patrol(EnemyState state) override;

    int CurrentPatrolIndex() const { return _currentPatrolIndex; }
    bool IsMovingForward() const { return _isMovingForward; }

private:
    void RouteStep();

    engine::Handle<EnemyNavigation> _navigation;
    engine::Handle<engine::GameObject> _transform;
    EnemyPlayerRef _playerController;
    engine::Handle<engine::GameObject> _rotator;
    std::vector<glm::vec3> _patrolPoints;
    float _searchCooldown = 0.1f;
    float _searchTimer = 0.0f;
    float _searchRadius;
    int _currentPatrolIndex = 0;
    bool _isMovingForward = true;
    bool _isPingPong;
};
