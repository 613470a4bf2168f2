/*
 * Carries out the whole teleport within a single call and returns to the chase on every path, so
 * the state never lasts for a second tick.
 */
#include "Battle/Enemy/ClassHelpers/TeleportingBossSpecialBehaviour.h"

#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Weapons/Weapon.h"
#include "GloballyUpdatedNavMeshSurface.h"

TeleportingBossSpecialBehaviour::TeleportingBossSpecialBehaviour(EnemyNavigation* navigation, Weapon* weapon)
    : _navigation(navigation), _weapon(weapon) {}

EnemyState TeleportingBossSpecialBehaviour::SpecialAttack(EnemyState) {
    EnemyNavigation* n = _navigation.Get();
    Weapon* w = _weapon.Get();
    if (!n || !w) return EnemyState::Chase;
    const glm::vec3 own = n->Position();
    glm::vec3 target = own;
    // A failed search falls back to the boss's own position, discarding whatever was left in
    // target.
    if (!GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint(own, w->Range(), target, minExclusionRadius))
        target = own;
    // Checked before the shot, so an unreachable target costs neither a burst nor a warp.
    if (!n->CanReachPoint(target)) return EnemyState::Chase;
    // Fired before the warp, with the position saved earlier, so the burst belongs to the place
    // being left.
    w->Shooting(own);
    n->Warp(target);
    // The body follows the agent only on a step that asks for a move.
    n->MovingToTarget(target);
    return EnemyState::Chase;
}
