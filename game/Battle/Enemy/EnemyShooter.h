/*
 * Declares the component on an enemy's root that holds handles to the parts it works with:
 * navigation, health, animation, weapon, ragdoll, bar and key drop. EnemyTemplates::Build fills
 * the handles and tuning values, and ApplyPlacement then sets the starting state and patrol mode
 * of a spawned enemy. The protected overrides plug into the EnemyController base, and the private
 * part keeps event tokens and the death and ally-alert flags.
 */
#pragma once
// Every ordinary enemy: its weapon decides whether it shoots, punches or lobs grenades; its type
// sets its health, kill quests, aim marker and money drop.
#include "Battle/Enemy/EnemyController.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

class EnemyNavigation;
class EnemyHealth;
class CharacterAnimationEnemy;
class PatrolEnemy;
class Ragdoll;
class Weapon;
class HealthBarFollowCamera;
class FlashHitEffect;
class KeyDrop;

class EnemyShooter : public EnemyController {
public:
    engine::Handle<EnemyNavigation> _navigation;
    engine::Handle<EnemyHealth> _health;
    engine::Handle<CharacterAnimationEnemy> _animationEnemy;
    engine::Handle<engine::GameObject> _rotator;
    engine::Handle<PatrolEnemy> _patrolEnemy;
    engine::Handle<Ragdoll> _ragdoll;
    // Empty when the rig has no weapon socket or no weapon could be made.
    engine::Handle<Weapon> _weapon;
    engine::Handle<HealthBarFollowCamera> _healthBarFollowCamera;
    engine::Handle<FlashHitEffect> _hitEffect;
    // Set by Build only for types whose data enables an aura.
    engine::Handle<engine::ParticleSystem> _auraParticle;
    engine::Handle<KeyDrop> _keyDrop;
    EnemyState _state = EnemyState::Idle;
    EnemyType _type = EnemyType::Normal;
    float _chaseRange = 8.0f;
    float _speed = 3.0f;
    float _shootDelay = 0.3f;
    bool _ignoreWallInAttackState = false;
    bool _patrolPingPong = false;

    void OnAllyDamagedInAggroRadius() override { ChaseByDamage(); }
    EnemyType GetEnemyType() const override { return _type; }
    bool IsDead() const { return _dead; }
    bool AllyAlertedThisFrame() const { return _allyAlertedThisFrame; }

protected:
    void Init() override;
    void RegisterBehaviors() override;
    void OnDie(IBullet* iBullet) override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void DropMoney();

private:
    void OnTakeDamage(int damage, bool critical);
    void OnShoot();
    // Null while the handle holds no live object, so callers must check the result.
    engine::Transform* Rotator() const { return _rotator.Get() ? &_rotator->transform() : nullptr; }

    engine::EventToken _dieToken, _damageToken, _shootToken;
    bool _allyAlertedThisFrame = false;
    int64_t _alertFrame = -1;
    bool _dead = false;
};
