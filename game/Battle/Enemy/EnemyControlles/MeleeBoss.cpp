/*
 * Wires up the melee boss: its start-up, its four behaviours and its answers to events. Init wakes
 * the shared boss parts with the area weapon, RegisterBehaviors builds the behaviours from the
 * boss's own parts, and the handlers forward to BossParts::Reactions, which takes the boss as an
 * argument. The area weapon also goes to the death reaction.
 */
#include "Battle/Enemy/EnemyControlles/MeleeBoss.h"

#include "Battle/Enemy/ClassHelpers/IdleBossBehaviour.h"
#include "Battle/Enemy/ClassHelpers/MeleeBossSpecialAttackBehaviour.h"
#include "Battle/Enemy/AttackBehaviour.h"
#include "Battle/Enemy/ChaseBehaviour.h"
#include "Battle/Player/PlayerController.h"

#include <nlohmann/json.hpp>

void MeleeBoss::Init() {
    _currentState.SetValue(_state);
    if (RageMeter* rage = _rageMeter.Get()) rage->ValidateData(gameObject().Path().c_str());
    BossParts::Wake(*this, _weaponAoE.Get());
    if (KeyDrop* keys = _keyDrop.Get()) keys->Init();
}

void MeleeBoss::RegisterBehaviors() {
    // The pointers are read from their handles once, here, so a part assigned later does not reach
    // behaviours already built.
    PlayerController* player = PlayerController::Instance.Get();
    EnemyNavigation* nav = _navigation.Get();
    auto* animation = _animationEnemy.Get();
    engine::Transform* rotator = BossParts::RotatorOf(_rotator);
    SetIdle(std::make_shared<IdleBossBehaviour>(&transform(), nav, player, rotator, animation, _chaseRange,
                                                 _rageMeter.Get()));
    SetChase(std::make_shared<ChaseBehaviour>(nav, player, _weapon.Get(), _ignoreWallInAttackState));
    SetAttack(std::make_shared<AttackBehaviour>(nav, player, animation, _weapon.Get(), _shootDelay,
                                                _ignoreWallInAttackState));
    // The special attack alone gets the area weapon; chase and attack work with the ordinary one.
    SetSpecialAttack(std::make_shared<MeleeBossSpecialAttackBehaviour>(nav, player, _weaponAoE.Get(),
                                                                       _tornadoParticle.Get(), _spinSounds.Get()));
}

void MeleeBoss::Subscribe() { BossParts::Reactions::Subscribe(*this, _tokens, true); }

void MeleeBoss::Unsubscribe() { BossParts::Reactions::Unsubscribe(*this, _tokens); }

void MeleeBoss::HandleAreaStarted() { BossParts::Reactions::AreaStarted(*this, true); }

void MeleeBoss::HandleDamage(int damage, bool critical) {
    BossParts::Reactions::Damage(*this, damage, critical);
}

void MeleeBoss::OnDie(IBullet* iBullet) {
    BossParts::Reactions::Death(*this, _dead, iBullet, _weaponAoE.Get());
}

// ordered_json keeps insertion order, so whatever the base writes comes before these keys. A
// missing part reads as false, because the null test comes before the call.
void MeleeBoss::Describe(nlohmann::ordered_json& description) const {
    EnemyController::Describe(description);
    description["tornado"] = _tornadoParticle.Get() && _tornadoParticle->IsPlaying();
    description["weaponAttacking"] = _weapon.Get() && _weapon->IsStartedAttack();
    description["areaAttacking"] = _weaponAoE.Get() && _weaponAoE->IsStartedAttack();
}
