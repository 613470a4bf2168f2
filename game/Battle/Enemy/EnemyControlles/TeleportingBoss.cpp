/*
 * Wires up the teleporting boss, which has chase, attack and special behaviours of its own but the
 * plain idle one. Init wakes the shared parts with the teleport weapon, RegisterBehaviors builds
 * the behaviours, and the event handlers forward to BossParts::Reactions. Chase, special attack
 * and the death reaction all receive that same teleport weapon.
 */
#include "Battle/Enemy/EnemyControlles/TeleportingBoss.h"

#include "Battle/Enemy/ClassHelpers/TeleportingBossAttackBehaviour.h"
#include "Battle/Enemy/ClassHelpers/TeleportingBossChaseBehaviour.h"
#include "Battle/Enemy/ClassHelpers/TeleportingBossSpecialBehaviour.h"
#include "Battle/Enemy/IdleBehaviour.h"
#include "Battle/Player/PlayerController.h"

void TeleportingBoss::Init() {
    _currentState.SetValue(_state);
    if (RageMeter* rage = _rageMeter.Get()) rage->ValidateData(gameObject().Path().c_str());
    BossParts::Wake(*this, _teleportWeapon.Get());
    if (KeyDrop* keys = _keyDrop.Get()) keys->Init();
}

void TeleportingBoss::RegisterBehaviors() {
    PlayerController* player = PlayerController::Instance.Get();
    EnemyNavigation* nav = _navigation.Get();
    auto* animation = _animationEnemy.Get();
    engine::Transform* rotator = BossParts::RotatorOf(_rotator);
    // Unlike the idle behaviour of the melee and shooter bosses, this one is given no rage meter.
    SetIdle(std::make_shared<IdleBehaviour>(&transform(), nav, player, rotator, animation, _chaseRange));
    SetChase(std::make_shared<TeleportingBossChaseBehaviour>(nav, player, _health.Get(), _weapon.Get(),
                                                             _teleportWeapon.Get()));
    SetAttack(std::make_shared<TeleportingBossAttackBehaviour>(nav, player, animation, _weapon.Get(), _shootDelay,
                                                               _ignoreWallInAttackState));
    // Needs no player, only the navigation and the teleport weapon.
    SetSpecialAttack(std::make_shared<TeleportingBossSpecialBehaviour>(nav, _teleportWeapon.Get()));
}

// The melee and shooter bosses pass true here and in HandleAreaStarted; this boss passes false in
// both.
void TeleportingBoss::Subscribe() { BossParts::Reactions::Subscribe(*this, _tokens, false); }

void TeleportingBoss::Unsubscribe() { BossParts::Reactions::Unsubscribe(*this, _tokens); }

void TeleportingBoss::HandleAreaStarted() { BossParts::Reactions::AreaStarted(*this, false); }

void TeleportingBoss::HandleDamage(int damage, bool critical) {
    BossParts::Reactions::Damage(*this, damage, critical);
}

void TeleportingBoss::OnDie(IBullet* iBullet) {
    BossParts::Reactions::Death(*this, _dead, iBullet, _teleportWeapon.Get());
}
