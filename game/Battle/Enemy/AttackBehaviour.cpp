/*
 * Decides on each Attack call whether the enemy keeps attacking, returns to the chase or goes
 * idle, and drives turning, aiming and firing while it attacks. StartBehaviour stops the run and
 * loads the aim delay, which then counts down across calls. The protected virtual steps let a
 * subclass replace one decision without rewriting the sequence in Attack.
 */
#include "Battle/Enemy/AttackBehaviour.h"

#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Weapons/Weapon.h"
#include "SharedData.h"
#include "Utils.h"
#include "engine/core/Time.h"

AttackBehaviour::AttackBehaviour(EnemyNavigation* navigation, PlayerController* playerController,
                                 CharacterAnimationEnemy* animationEnemy, Weapon* weapon, float shootDelay,
                                 bool ignoreWallInAttackState)
    : _animationEnemy(animationEnemy),
      _navigation(navigation),
      _playerController(playerController),
      _weapon(weapon),
      _ignoreWallInAttackState(ignoreWallInAttackState),
      _shootDelay(shootDelay) {}

void AttackBehaviour::StartBehaviour() {
    if (auto* n = _navigation.Get()) n->IsRunning(false);
    _initialAimDelay = _shootDelay;
    if (auto* w = _weapon.Get()) w->CantShooting();
}

void AttackBehaviour::EndBehaviour() {}

EnemyState AttackBehaviour::Attack(EnemyState state) {
    Weapon* w = _weapon.Get();
    EnemyNavigation* n = _navigation.Get();
    // Comes before the other checks, so an attack already under way is not cut short by distance,
    // a wall or the player's death.
    if (w && w->IsStartedAttack()) return state;
    if (_playerController.IsDead()) return PlayerDead();
    if (!w || !n) return state;
    // Reloading keeps refilling the delay, so a full aim delay has to pass again after the reload.
    if (w->IsReloading()) _initialAimDelay = _shootDelay;
    glm::vec3 own = n->Position();
    glm::vec3 player = _playerController.Position();
    float distance = glm::distance(own, player);
    if (ObstacleBetweenEnemies(own, player, distance) || PlayerTooFar(distance))
        return HandleObstaclesOrDistance(state);
    AttackAction(own, player);
    return state;
}

EnemyState AttackBehaviour::PlayerDead() { return EnemyState::Idle; }

// A missing weapon counts as out of range.
bool AttackBehaviour::PlayerTooFar(float distanceToPlayer) {
    Weapon* w = _weapon.Get();
    return !w || distanceToPlayer > w->Range();
}

bool AttackBehaviour::ObstacleBetweenEnemies(const glm::vec3& position, const glm::vec3& targetPosition,
                                             float distanceToPlayer) {
    if (_ignoreWallInAttackState) return false;
    return Utils::RaycastObstacleBetweenTargets(position, targetPosition, distanceToPlayer, true);
}

EnemyState AttackBehaviour::HandleObstaclesOrDistance(EnemyState) {
    if (auto* w = _weapon.Get()) w->CantShooting();
    return EnemyState::Chase;
}

void AttackBehaviour::AttackAction(const glm::vec3& myPosition, const glm::vec3& playerPosition) {
    if (auto* n = _navigation.Get()) n->LookAtTargetY(playerPosition);
    // The same offset is added to both ends, so the direction equals the plain difference of the
    // positions while the shot itself aims at the raised point.
    glm::vec3 target = playerPosition + SharedData::CenterOffset;
    UpdateAimAndShoot(target, target - (myPosition + SharedData::CenterOffset));
}

void AttackBehaviour::UpdateAimAndShoot(const glm::vec3& target, const glm::vec3& direction) {
    EnemyNavigation* n = _navigation.Get();
    Weapon* w = _weapon.Get();
    engine::Transform* r = n ? n->Rotator() : nullptr;
    // Facing comes from the rotator if there is one, else from the navigation object, else +Z.
    glm::vec3 forward = r ? r->Forward() : (n ? n->transform().Forward() : glm::vec3(0, 0, 1));
    if (w && Utils::IsTargetInHorizontalFieldOfView(forward, direction, SharedData::AimFieldOfViewAngle)) {
        if (auto* a = _animationEnemy.Get()) a->Aim(direction, w->IsReloading());
        // The comparison is strict: with a delay of 0.05 and frames of 0.02 the values run 0.05,
        // 0.03, 0.01, -0.01, and the fourth call fires. A zero delay fires on the second.
        if (_initialAimDelay < ShootDelayThreshold) w->Shooting(target);
    }
    // Counted down outside the view test, so time spent turning toward the player is part of the
    // delay.
    _initialAimDelay -= engine::Time::DeltaTime();
}
