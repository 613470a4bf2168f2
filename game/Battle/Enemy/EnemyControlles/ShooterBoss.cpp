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
    if (KeyDrop* keys = _keyDrop.Get()) keys->Init();
}

void ShooterBoss::RegisterBehaviors() {
    PlayerController* player = PlayerController::Instance.Get();
    EnemyNavigation* nav = _navigation.Get();
    auto* animation = _animationEnemy.Get();
    engine::Transform* rotator = BossParts::RotatorOf(_rotator);
    SetIdle(std::make_shared<IdleBossBehaviour>(&transform(), nav, player, rotator, animation, _chaseRange,
                                                 _rageMeter.Get()));
    SetChase(std::make_shared<ChaseBehaviour>(nav, player, _weapon.Get(), _ignoreWallInAttackState));
    SetAttack(std::make_shared<AttackBehaviour>(nav, player, animation, _weapon.Get(), _shootDelay,
                                                _ignoreWallInAttackState));
    SetSpecialAttack(std::make_shared<ShooterBossSpecialAttackBehaviour>(
        nav, player, _animationEnemy.Get(), _weapon.Get(), _weaponRocketLaucher.Get(), _shootDelay, true));
}

void ShooterBoss::Subscribe() {
    BossParts::AddListeners(*this, _tokens, true);
    EnemyController::Subscribe();
}

void ShooterBoss::Unsubscribe() {
    BossParts::RemoveListeners(*this, _tokens);
    EnemyController::Unsubscribe();
}

void ShooterBoss::HandleAreaStarted() {
    if (RageMeter* rage = _rageMeter.Get()) rage->StartRageMeter();
    ChaseByDamage();
}

void ShooterBoss::HandleDamage(int damage, bool critical) {
    ChaseByDamage();
    BossParts::ShowDamage(*this, damage, critical);
}

void ShooterBoss::OnDie(IBullet* iBullet) {
    if (_dead) return;
    _dead = true;
    Unsubscribe();
    BossParts::Die(*this, iBullet, _weaponRocketLaucher.Get());
    SendQuestProgressKillEnemiesAndBosses(_type);
    SetEnemyState(EnemyState::Chase);
    GlobalEventManager::EnemyKilled();
}

void ShooterBoss::Describe(nlohmann::ordered_json& description) const {
    EnemyController::Describe(description);
    const Weapon* weapon = _weapon.Get();
    const Weapon* launcher = _weaponRocketLaucher.Get();
    description["weaponActive"] = weapon && weapon->gameObject().ActiveInHierarchy();
    description["launcherActive"] = launcher && launcher->gameObject().ActiveInHierarchy();
}
