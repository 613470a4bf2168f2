#pragma once
// The melee boss's tornado: spin, run between random points around the player character, strike
// everything in the area weapon's reach and swerve off when too close.
#include "Battle/Enemy/EnemyBehaviourParts.h"
#include "Battle/Enemy/Interface/IEnemySpecialAttack.h"
#include "engine/render/ParticleSystem.h"

#include <glm/vec3.hpp>

class EnemyNavigation;
class EnemyNavigationMeleeBoss;
class Weapon;
class BossSpinSounds;

class MeleeBossSpecialAttackBehaviour : public IEnemySpecialAttack {
public:
    MeleeBossSpecialAttackBehaviour(EnemyNavigation* navigation, PlayerController* playerController, Weapon* weaponAoE,
                                    engine::ParticleSystem* tornadoParticle, BossSpinSounds* spinSounds);

    void StartBehaviour() override;
    void EndBehaviour() override;
    EnemyState SpecialAttack(EnemyState state) override;

    const glm::vec3& TargetPoint() const { return _targetPoint; }

protected:
    virtual EnemyState PlayerDead() { return EnemyState::Idle; }

private:
    void NewTargetPoint();

    engine::Handle<EnemyNavigationMeleeBoss> _navigation;
    EnemyPlayerRef _playerController;
    engine::Handle<Weapon> _weaponAoE;
    engine::Handle<engine::ParticleSystem> _tornadoParticle;
    engine::Handle<BossSpinSounds> _spinSounds;
    const float _offsetRadius = 3.0f;
    const float _proximityDistance = 1.0f;
    const float _tolerance = 0.01f;
    glm::vec3 _targetPoint{0.0f};
};
