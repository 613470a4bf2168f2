/*
 * Runs an ordinary enemy from start-up to death. Init prepares the parts, RegisterBehaviors builds
 * idle, patrol, chase and attack, and Subscribe links the health and weapon events to the
 * handlers. A hit shows its damage, alerts nearby allies and starts a chase. Death runs once: it
 * unsubscribes, shuts down the weapon and navigation, hands the body to the ragdoll, pays out
 * drops and quest progress, and reports the kill.
 */
#include "Battle/Enemy/EnemyShooter.h"

#include "Battle/BattleLevelManager.h"
#include "Battle/BattleTextDisplayer.h"
#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/Enemy/AttackBehaviour.h"
#include "Battle/Enemy/ChaseBehaviour.h"
#include "Battle/Enemy/EnemyHealth.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/HealthBarFollowCamera.h"
#include "Battle/Enemy/IdleBehaviour.h"
#include "Battle/Enemy/KeyDrop.h"
#include "Battle/Enemy/PatrolBehaviour.h"
#include "Battle/Enemy/PatrolEnemy.h"
#include "Battle/Enemy/Ragdoll.h"
#include "Battle/FlashHitEffect.h"
#include "Battle/Helpers/HealthCalculator.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Weapons/Weapon.h"
#include "CameraController.h"
#include "GlobalEventManager.h"
#include "SharedData.h"
#include "Utils.h"
#include "engine/core/FrameStreams.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"


void EnemyShooter::Init() {
    _currentState.SetValue(_state);
    // A missing part is reported once here; the death sequence skips it, so the kill still counts.
    auto missing = [this](const char* part) {
        engine::Log::Error("EnemyShooter.Init: {0} has no {1}.", gameObject().Path(), part);
    };
    // The health comes first because the weapon set-up below takes its collider, or null if there
    // is no health.
    EnemyHealth* health = _health.Get();
    if (health)
        health->SetMaxValue(HealthCalculator::CalculateEnemyMaxHealth(_type), SharedData::EnemyLevel);
    else
        missing("health");
    if (auto* nav = _navigation.Get())
        nav->Init(_animationEnemy.Get(), Rotator(), _speed);
    else
        missing("navigation");
    Weapon* weapon = _weapon.Get();
    if (weapon)
        weapon->InitForEnemy(BattleLevelManager::BulletsParent(), health ? health->SelfCollider() : nullptr,
                             Rarity::White, SharedData::EnemyLevel);
    else
        missing("weapon");
    // The animation layer follows the weapon; an enemy without one falls back to the handgun
    // layer.
    if (auto* animation = _animationEnemy.Get())
        animation->SetAnimatorController(weapon ? weapon->LayerAnimation() : WeaponLayerAnimation::Handgun);
    else
        missing("character animation");
    CameraController* cameras = CameraController::Instance.Get();
    engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr;
    if (auto* follow = _healthBarFollowCamera.Get()) {
        if (camera)
            follow->Init(&camera->transform());
        else
            missing("camera");
    }
    Ragdoll* ragdoll = _ragdoll.Get();
    if (!ragdoll) missing("ragdoll");
    // The flash works on the ragdoll's renderers, so a missing ragdoll or an empty renderer list
    // is reported here and the flash is left uninitialised.
    if (auto* flash = _hitEffect.Get()) {
        if (ragdoll && !ragdoll->SkinnedMeshRenderers().empty())
            flash->Init(ragdoll->SkinnedMeshRenderers());
        else
            missing("renderers for the hit flash");
    }
    // Keys are optional, so unlike the parts above a missing KeyDrop is not reported.
    if (auto* keys = _keyDrop.Get()) keys->Init();
}

// Hands out pointers read once from the handles, so the parts and the player must exist by now.
// Idle and patrol share _chaseRange as their range.
void EnemyShooter::RegisterBehaviors() {
    PlayerController* player = PlayerController::Instance.Get();
    EnemyNavigation* nav = _navigation.Get();
    CharacterAnimationEnemy* animation = _animationEnemy.Get();
    Weapon* weapon = _weapon.Get();
    SetIdle(std::make_shared<IdleBehaviour>(&transform(), nav, player, Rotator(), animation, _chaseRange));
    SetPatrol(std::make_shared<PatrolBehaviour>(&transform(), player, Rotator(), nav, _patrolEnemy.Get(), _chaseRange,
                                                _patrolPingPong));
    SetChase(std::make_shared<ChaseBehaviour>(nav, player, weapon, _ignoreWallInAttackState));
    SetAttack(std::make_shared<AttackBehaviour>(nav, player, animation, weapon, _shootDelay, _ignoreWallInAttackState));
}

// A token with an id marks a live listener, so calling this twice does not register a handler
// twice. Each part is optional.
void EnemyShooter::Subscribe() {
    if (EnemyHealth* health = _health.Get()) {
        if (!_dieToken.id) _dieToken = health->OnDie.AddListener([this](IBullet* b) { OnDie(b); });
        if (!_damageToken.id)
            _damageToken = health->OnTakeDamage.AddListener([this](int d, bool c) { OnTakeDamage(d, c); });
    }
    if (Weapon* weapon = _weapon.Get())
        if (!_shootToken.id) _shootToken = weapon->OnShoot.AddListener([this] { OnShoot(); });
    EnemyController::Subscribe();
}

void EnemyShooter::Unsubscribe() {
    if (EnemyHealth* health = _health.Get()) {
        health->OnDie.RemoveListener(_dieToken);
        health->OnTakeDamage.RemoveListener(_damageToken);
    }
    if (Weapon* weapon = _weapon.Get()) weapon->OnShoot.RemoveListener(_shootToken);
    // Empty tokens let a later Subscribe register again; with the old ids left in place it would
    // skip every listener.
    _dieToken = _damageToken = _shootToken = {};
    EnemyController::Unsubscribe();
}

void EnemyShooter::OnShoot() {
    if (auto* animation = _animationEnemy.Get()) animation->Shoot();
}

// Several bullets can land in one frame, and each shows its damage, flashes and starts the chase,
// but the search for allies runs once. If three hits land in frame 120, the first alerts and the
// other two skip it; a hit in frame 121 alerts again.
void EnemyShooter::OnTakeDamage(int damage, bool critical) {
    BattleTextDisplayer::DisplayDamageTextInWorld(transform().Position(), damage, critical);
    if (auto* flash = _hitEffect.Get()) flash->Show();
    // Covers a hit that arrives in a new frame before the subscription below has had its turn to
    // clear the flag.
    if (_allyAlertedThisFrame && engine::Time::FrameCount() != _alertFrame) _allyAlertedThisFrame = false;
    if (!_allyAlertedThisFrame) {
        Utils::DetectEnemiesInRadius(transform().Position(), _chaseRange);
        _allyAlertedThisFrame = true;
        _alertFrame = engine::Time::FrameCount();
        // Cleared at the next frame; ends with the enemy.
        engine::Disposable clear = engine::FrameStreams::Subscribe(
            engine::FramePhase::Update,
            [this] {
                // True keeps the subscription through the rest of the alert frame; false ends it
                // once the flag is cleared.
                if (engine::Time::FrameCount() == _alertFrame) return true;
                _allyAlertedThisFrame = false;
                return false;
            },
            "EnemyShooter.ClearAllyAlert");
        // The callback captures this, so it must not outlive the enemy.
        clear.AddTo(*this);
    }
    ChaseByDamage();
}

void EnemyShooter::OnDie(IBullet* iBullet) {
    // Keeps drops, quest progress and the kill report from being counted twice.
    if (_dead) return;
    _dead = true;
    // Done before the rest, so that stopping the weapon and the body cannot call back into these
    // handlers.
    Unsubscribe();
    if (Weapon* weapon = _weapon.Get()) {
        weapon->CantShooting();
        weapon->CancelAttack();
    }
    // Navigation stops before the ragdoll takes over, so that no pending step moves the body
    // against it.
    if (auto* nav = _navigation.Get()) nav->Disable();
    if (Ragdoll* ragdoll = _ragdoll.Get()) ragdoll->Activate(_animationEnemy.Get(), iBullet);
    if (auto* follow = _healthBarFollowCamera.Get()) follow->Stop();
    if (auto* aura = _auraParticle.Get()) aura->Stop(true, engine::StopBehavior::StopEmittingAndClear);
    DropMoney();
    if (auto* keys = _keyDrop.Get()) keys->Drop();
    SendQuestProgressKillEnemiesAndBosses(_type);
    SendQuestProgressKillEnemiesWith(iBullet);
    SetEnemyState(EnemyState::Chase);
    // Reported last, when the drops and quest progress are already done.
    GlobalEventManager::EnemyKilled();
}

void EnemyShooter::DropMoney() {
    // An elite drops money every time. For the others the chance must exceed the roll: with a
    // chance of 30, a roll of 29 drops and a roll of 30 does not.
    bool drop = _type == EnemyType::Elite || SharedData::ChanceDropMoney > float(engine::Random::Range(0, 100));
    if (!drop) return;
    CollectibleInventory* store = CollectibleInventory::Instance.Get();
    if (!store) return;
    // A drop is three money objects, all requested at the enemy's position.
    for (int i = 0; i < 3; ++i) store->SpawnCollectibleObject(CollectibleType::Money, transform().Position());
}
