/*
 * Walks an enemy along a list of points while it looks for the player. StartBehaviour rewinds the
 * route and turns walking on, Patrol advances the route and then searches on each call, and
 * EndBehaviour turns walking off. With an empty route the enemy doesn't move but still searches.
 */
#include "Battle/Enemy/PatrolBehaviour.h"

#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/EnemySearch.h"
#include "Battle/Enemy/PatrolEnemy.h"
#include "engine/core/Log.h"

namespace {
engine::Handle<engine::GameObject> ObjectOf(engine::Transform* t) {
    return t ? engine::Handle<engine::GameObject>(&t->gameObject()) : engine::Handle<engine::GameObject>();
}
}  // namespace

PatrolBehaviour::PatrolBehaviour(engine::Transform* transform, PlayerController* playerController,
                                 engine::Transform* rotator, EnemyNavigation* navigation, PatrolEnemy* patrolEnemy,
                                 float chaseRange, bool patrolPingPong)
    : _navigation(navigation),
      _transform(ObjectOf(transform)),
      _playerController(playerController),
      _rotator(ObjectOf(rotator)),
      _searchRadius(chaseRange),
      _isPingPong(patrolPingPong) {
    // Copies the positions, so the points must be set on the PatrolEnemy before this is
    // constructed.
    if (patrolEnemy)
        for (const PatrolPoint& p : patrolEnemy->patrolPoints) _patrolPoints.push_back(p.position);
}

void PatrolBehaviour::StartBehaviour() {
    if (_patrolPoints.empty()) {
        engine::Log::Error("No patrol points assigned!");
        return;
    }
    _searchTimer = 0.0f;
    // The direction flag isn't reset. If it still points backward, the first arrival at point 0
    // turns it forward again.
    _currentPatrolIndex = 0;
    if (auto* n = _navigation.Get()) n->IsWalking(true);
}

void PatrolBehaviour::EndBehaviour() {
    if (auto* n = _navigation.Get()) n->IsWalking(false);
}

EnemyState PatrolBehaviour::Patrol(EnemyState state) {
    RouteStep();
    return EnemySearch::Run(state, _searchTimer, _searchCooldown, _searchRadius, _playerController, _transform,
                            _rotator);
}

void PatrolBehaviour::RouteStep() {
    EnemyNavigation* n = _navigation.Get();
    if (_patrolPoints.empty() || !n) return;
    int count = int(_patrolPoints.size());
    n->MovingToTarget(_patrolPoints[size_t(_currentPatrolIndex)]);
    // The index moves on only within 0.1 of the point; until then the same target is set again on
    // each call.
    if (!n->IsReachedTargetPoint(0.1f)) return;
    if (!_isPingPong) {
        _currentPatrolIndex = (_currentPatrolIndex + 1) % count;
    } else if (_isMovingForward) {
        // With three points the targets run 0, 1, 2, 2, 1, 0, 0, 1: an end point is targeted twice
        // as the direction flips, and the index stays in range.
        if (++_currentPatrolIndex >= count) {
            _isMovingForward = false;
            _currentPatrolIndex = count - 1;
        }
    } else if (--_currentPatrolIndex < 0) {
        _isMovingForward = true;
        _currentPatrolIndex = 0;
    }
}
