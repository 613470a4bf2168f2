/*
 * Declares an enemy controller built from handles to its parts, with the logic common to bosses
 * kept in BossParts. Events come back through the public Handle methods, which either forward to
 * the shared reactions or, for rage, switch the state directly.
 */
#pragma once
// The melee boss: fights hand to hand and spins into a tornado whenever its rage is full.
#include "Battle/Enemy/EnemyControlles/BossParts.h"
#include "Battle/Enemy/EnemyController.h"
#include "Battle/CharacterAnimation/CharacterAnimationBossShooter.h"
#include "Audio/BossSpinSounds.h"

class MeleeBoss : public EnemyController {
public:
    engine::Handle<EnemyNavigation> _navigation;
    engine::Handle<EnemyBossHealth> _health;
    engine::Handle<CharacterAnimationEnemy> _animationEnemy;
    engine::Handle<engine::GameObject> _rotator;
    engine::Handle<Ragdoll> _ragdoll;
    engine::Handle<Weapon> _weapon;
    engine::Handle<Weapon> _weaponAoE;
    engine::Handle<FlashHitEffect> _hitEffect;
    engine::Handle<RageMeter> _rageMeter;
    engine::Handle<engine::ParticleSystem> _auraParticle;
    engine::Handle<KeyDrop> _keyDrop;
    const NameGenerator* _nameGenerator = nullptr;  // null: the names loaded at start-up
    EnemyState _state = EnemyState::Idle;
    EnemyType _type = EnemyType::Boss;
    float _chaseRange = 8.0f;
    float _speed = 3.0f;
    float _shootDelay = 0.3f;
    bool _ignoreWallInAttackState = false;
    engine::Handle<engine::ParticleSystem> _tornadoParticle;
    engine::Handle<BossSpinSounds> _spinSounds;
    engine::Handle<BossHealthBar> _bossHealthBar;
    std::string _bossName;

    static constexpr const char* FeatureTag = "RAGE";

    void SetupBossBeforeInit(BossHealthBar* bossHealthBar) { BossParts::Setup(*this, bossHealthBar, FeatureTag); }
    // A hit on an ally starts the same ChaseByDamage that EnemyShooter runs for a hit on itself.
    void OnAllyDamagedInAggroRadius() override { ChaseByDamage(); }
    EnemyType GetEnemyType() const override { return _type; }
    void Describe(nlohmann::ordered_json& description) const override;
    bool IsDead() const { return _dead; }

    // Listener targets, reached through BossParts.
    void HandleDeath(IBullet* bullet) { OnDie(bullet); }
    void HandleDamage(int damage, bool critical);
    // When the rage is no longer full the boss goes to Chase, not back to whatever state it had
    // before the special attack.
    void HandleRage(bool full) { SetEnemyState(full ? EnemyState::SpecialAttack : EnemyState::Chase); }
    void HandleAreaStarted();

protected:
    void Init() override;
    void RegisterBehaviors() override;
    void OnDie(IBullet* iBullet) override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    // Lets the shared reactions, which are handed the boss from outside, reach its protected and
    // private members.
    friend struct BossParts::Reactions;
    // Passed to both Subscribe and Unsubscribe, so that listeners added by the one can be removed
    // by the other.
    BossParts::Tokens _tokens;
    // Handed to the shared death reaction by OnDie and read through IsDead.
    bool _dead = false;
};
