/*
 * Wires up the shooter boss, which carries an ordinary weapon and a rocket launcher. Init wakes
 * the shared parts with the launcher and starts the rage meter, RegisterBehaviors builds the idle,
 * chase, attack and special behaviours, and the event handlers forward to BossParts::Reactions.
 * Chase and attack get the ordinary weapon alone, while the special attack gets both.
 */
#include "Battle/Enemy/EnemyControlles/ShooterBoss.h"

#include "Battle/Enemy/ClassHelpers/IdleBossBehaviour.h"
#include "Battle/Enemy/ClassHelpers/ShooterBossSpecialAttackBehaviour.h"
#include "Battle/Enemy/AttackBehaviour.h"
#include "Battle/Enemy/ChaseBehaviour.h"
#include "Battle/Player/PlayerController.h"

#include <nlohmann/json.hpp>

void ShooterBoss::Init() {
    _currentState.SetValue(_state);
    if (RageMeter* rage = _rageMeter.Get()) rage->ValidateData(gameObject().Path().c_str());
    BossParts::Wake(*this, _weaponRocketLaucher.Get());
    // The idle behaviour holds it again at once while the boss waits for the fight.
    if (RageMeter* rage = _rageMeter.Get()) rage->StartRageMeter();
    // Optional: a boss without a KeyDrop simply skips this step.
    if (KeyDrop* keys = _keyDrop.Get()) keys->Init();
}

void ShooterBoss::RegisterBehaviors() {
    PlayerController* player = PlayerController::Instance.Get();
    EnemyNavigation* nav = _navigation.Get();
    auto* animation = _animationEnemy.Get();
    engine::Transform* rotator = BossParts::RotatorOf(_rotator);
    // The arguments were read from their handles just above, so the parts must be assigned before
    // registration.
    SetIdle(std::make_shared<IdleBossBehaviour>(&transform(), nav, player, rotator, animation, _chaseRange,
                                                 _rageMeter.Get()));
    SetChase(std::make_shared<ChaseBehaviour>(nav, player, _weapon.Get(), _ignoreWallInAttackState));
    SetAttack(std::make_shared<AttackBehaviour>(nav, player, animation, _weapon.Get(), _shootDelay,
                                                _ignoreWallInAttackState));
    // Shares _shootDelay with the plain attack, so tuning that field changes both.
    SetSpecialAttack(std::make_shared<ShooterBossSpecialAttackBehaviour>(
        nav, player, _animationEnemy.Get(), _weapon.Get(), _weaponRocketLaucher.Get(), _shootDelay, true));
}

void ShooterBoss::Subscribe() { BossParts::Reactions::Subscribe(*this, _tokens, true); }

void ShooterBoss::Unsubscribe() { BossParts::Reactions::Unsubscribe(*this, _tokens); }

void ShooterBoss::HandleAreaStarted() { BossParts::Reactions::AreaStarted(*this, true); }

void ShooterBoss::HandleDamage(int damage, bool critical) {
    BossParts::Reactions::Damage(*this, damage, critical);
}

void ShooterBoss::OnDie(IBullet* iBullet) {
    BossParts::Reactions::Death(*this, _dead, iBullet, _weaponRocketLaucher.Get());
}

// Each flag needs the weapon to exist and to be active along with its parents, so a weapon under a
// switched-off parent reads as false.
void ShooterBoss::Describe(nlohmann::ordered_json& description) const {
    EnemyController::Describe(description);
    const Weapon* weapon = _weapon.Get();
    const Weapon* launcher = _weaponRocketLaucher.Get();
    description["weaponActive"] = weapon && weapon->gameObject().ActiveInHierarchy();
    description["launcherActive"] = launcher && launcher->gameObject().ActiveInHierarchy();
}
