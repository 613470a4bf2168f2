/*
 * Runs the shooter boss's barrage by swapping weapons around the ordinary attack. StartBehaviour
 * hides the main gun and brings out the launcher with its own animator, SpecialAttack aims and
 * fires under the inherited range and obstacle checks, and EndBehaviour swaps everything back.
 */
#include "Battle/Enemy/ClassHelpers/ShooterBossSpecialAttackBehaviour.h"

#include "Battle/CharacterAnimation/CharacterAnimationBossShooter.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Weapons/Weapon.h"

#include <glm/geometric.hpp>

// The base class receives the special weapon, so _weapon means the launcher throughout. The main
// gun is kept only to be hidden and shown again.
ShooterBossSpecialAttackBehaviour::ShooterBossSpecialAttackBehaviour(
    EnemyNavigation* navigation, PlayerController* playerController, CharacterAnimationBossShooter* animationEnemy,
    Weapon* weaponMain, Weapon* weaponSpecial, float shootDelay, bool ignoreWallInAttackState)
    : AttackBehaviour(navigation, playerController, animationEnemy, weaponSpecial, shootDelay, ignoreWallInAttackState),
      _animationBoss(animationEnemy), _weaponMain(weaponMain) {}

void ShooterBossSpecialAttackBehaviour::StartBehaviour() {
    if (_playerController.IsDead()) return;
    AttackBehaviour::StartBehaviour();  // stops, resets the aim delay and the launcher
    // A laser still charging would fire its beam from the hidden gun: it is called off first.
    if (Weapon* main = _weaponMain.Get()) {
        main->CantShooting();
        main->CancelAttack();
        main->gameObject().SetActive(false);
    }
    if (Weapon* launcher = _weapon.Get()) launcher->gameObject().SetActive(true);
    if (auto* a = _animationBoss.Get()) a->ChangeAnimatorSecond();
}

EnemyState ShooterBossSpecialAttackBehaviour::SpecialAttack(EnemyState state) {
    // Unlike an ordinary attack, a death of the player character ends the barrage at once.
    if (_playerController.IsDead()) return PlayerDead();
    Weapon* w = _weapon.Get();
    EnemyNavigation* n = _navigation.Get();
    if (!w || !n) return EnemyState::Chase;
    // A shot in progress is left to finish before range or walls are looked at again.
    if (w->IsStartedAttack()) return state;
    // Reloading sets the aim delay back to its full length, 0.3 by default in the boss data.
    if (w->IsReloading()) _initialAimDelay = _shootDelay;
    const glm::vec3 own = n->Position();
    const glm::vec3 player = _playerController.Position();
    const float distance = glm::distance(own, player);
    if (ObstacleBetweenEnemies(own, player, distance) || PlayerTooFar(distance))
        return HandleObstaclesOrDistance(state);
    AttackAction(own, player);
    return state;
}

void ShooterBossSpecialAttackBehaviour::EndBehaviour() {
    // Sets the final state outright, so it also fits when StartBehaviour returned early for a dead
    // player.
    if (Weapon* main = _weaponMain.Get()) main->gameObject().SetActive(true);
    if (Weapon* launcher = _weapon.Get()) launcher->gameObject().SetActive(false);
    if (auto* a = _animationBoss.Get()) a->ChangeAnimatorFirst();
}
