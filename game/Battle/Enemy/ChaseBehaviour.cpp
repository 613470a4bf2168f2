/*
 * Runs an enemy at the player character and reports when it may attack. StartBehaviour draws a new
 * stop distance and decides once whether the attack can begin on the spot. Chase, called
 * repeatedly afterwards, returns the next state: Idle when the player is dead, Attack when in
 * reach with a clear line, otherwise the state passed in.
 */
#include "Battle/Enemy/ChaseBehaviour.h"

#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Weapons/Weapon.h"
#include "Utils.h"
#include "engine/core/Random.h"

#include <algorithm>

// _adjustedAttackRadius is initialised from _attackRadius, which works only while _attackRadius is
// declared first in the class. A missing weapon counts as range 0.
ChaseBehaviour::ChaseBehaviour(EnemyNavigation* navigation, PlayerController* playerController, Weapon* weapon,
                               bool ignoreWallInAttackState)
    : _navigation(navigation),
      _playerController(playerController),
      _attackRadius(weapon ? weapon->Range() : 0.0f),
      _adjustedAttackRadius(_attackRadius),
      _ignoreWallInAttackState(ignoreWallInAttackState) {}

float ChaseBehaviour::AdjustedRadius(float attackRadius, float depth) {
    // A range of 5 and a depth of 0.7 give 4.3, provided the minimum is lower. The outer min comes
    // last, so a range below the minimum is returned unchanged.
    return std::min(std::max(attackRadius - depth, SharedData::ChaseMinAttackRadius), attackRadius);
}

void ChaseBehaviour::StartBehaviour() {
    _canInstantlyAttack = false;
    _adjustedAttackRadius = AdjustedRadius(_attackRadius, engine::Random::Range(_depthOffsetMin, _depthOffsetMax));
    EnemyNavigation* n = _navigation.Get();
    if (!n) return;
    glm::vec3 own = n->Position();
    glm::vec3 player = _playerController.Position();
    float distance = glm::distance(own, player);
    // The cheap tests come first, so the ray is cast only for a player within reach.
    if (_playerController.Get() && distance <= _adjustedAttackRadius && !ObstacleBetweenEnemies(own, player, distance)) {
        _canInstantlyAttack = true;
        n->IsRunning(false);
    } else {
        n->IsRunning(true);
    }
}

void ChaseBehaviour::EndBehaviour() {}

EnemyState ChaseBehaviour::Chase(EnemyState state) {
    if (_playerController.IsDead()) return PlayerDead();
    if (_canInstantlyAttack) return CanInstantlyAttack();
    return MoveToPlayer(state);
}

EnemyState ChaseBehaviour::PlayerDead() { return EnemyState::Idle; }

EnemyState ChaseBehaviour::CanInstantlyAttack() { return EnemyState::Attack; }

bool ChaseBehaviour::PlayerTooFar(float distanceToPlayer) { return distanceToPlayer > _adjustedAttackRadius; }

EnemyState ChaseBehaviour::MoveToPlayer(EnemyState state) {
    EnemyNavigation* n = _navigation.Get();
    if (!n) return state;
    glm::vec3 player = _playerController.Position();
    // The target is refreshed before the distance is measured, so the enemy keeps following a
    // moving player even while a wall blocks the attack.
    n->MovingToTarget(player);
    glm::vec3 own = n->Position();
    float distance = glm::distance(own, player);
    if (PlayerTooFar(distance)) return state;
    if (ObstacleBetweenEnemies(own, player, distance)) return state;
    return EnemyState::Attack;
}

bool ChaseBehaviour::ObstacleBetweenEnemies(const glm::vec3& position, const glm::vec3& targetPosition,
                                            float distanceToPlayer) {
    if (_ignoreWallInAttackState) return false;
    return Utils::RaycastObstacleBetweenTargets(position, targetPosition, distanceToPlayer, true);
}
