/*
 * Decides on each attack tick whether to fire, wait or hand over to another state, with the checks
 * in order of priority.
 */
#include "Battle/Enemy/ClassHelpers/TeleportingBossAttackBehaviour.h"

#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Weapons/Weapon.h"

#include <glm/geometric.hpp>

EnemyState TeleportingBossAttackBehaviour::Attack(EnemyState state) {
    Weapon* w = _weapon.Get();
    EnemyNavigation* n = _navigation.Get();
    // An attack under way is left to run before the player's death, a reload or an obstacle is
    // looked at, so none of these ends the state halfway.
    if (w && w->IsStartedAttack()) return state;
    if (_playerController.IsDead()) return PlayerDead();
    if (!w || !n) return EnemyState::Chase;
    if (w->IsReloading()) return WeaponIsReloading();
    const glm::vec3 own = n->Position();
    const glm::vec3 player = _playerController.Position();
    const float distance = glm::distance(own, player);
    if (ObstacleBetweenEnemies(own, player, distance) || PlayerTooFar(distance))
        return HandleObstaclesOrDistance(state);
    AttackAction(own, player);
    return state;
}
