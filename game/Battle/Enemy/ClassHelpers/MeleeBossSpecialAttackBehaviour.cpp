/*
 * Runs the melee boss's spinning attack. StartBehaviour switches on the particles, the tornado
 * movement and the sound and picks a first target. SpecialAttack then steers towards the target,
 * replaces it on arrival and strikes with the area weapon when the player is in range.
 * EndBehaviour undoes all of it and must follow each start, or the effects run on.
 */
#include "Battle/Enemy/ClassHelpers/MeleeBossSpecialAttackBehaviour.h"

#include "Audio/BossSpinSounds.h"
#include "Battle/Enemy/EnemyNavigationMeleeBoss.h"
#include "Battle/Weapons/Weapon.h"
#include "GloballyUpdatedNavMeshSurface.h"
#include "engine/core/Log.h"

#include <glm/geometric.hpp>

MeleeBossSpecialAttackBehaviour::MeleeBossSpecialAttackBehaviour(EnemyNavigation* navigation,
                                                                 PlayerController* playerController, Weapon* weaponAoE,
                                                                 engine::ParticleSystem* tornadoParticle,
                                                                 BossSpinSounds* spinSounds)
    : _playerController(playerController), _weaponAoE(weaponAoE), _tornadoParticle(tornadoParticle),
      _spinSounds(spinSounds) {
    // With any other navigation the handle stays empty: StartBehaviour then does nothing and
    // SpecialAttack returns Chase at once.
    if (auto* melee = dynamic_cast<EnemyNavigationMeleeBoss*>(navigation))
        _navigation = melee;
    else
        engine::Log::Error("Невозможно привести EnemyNavigation к EnemyNavigationMeleeBoss");
}

void MeleeBossSpecialAttackBehaviour::NewTargetPoint() {
    EnemyNavigationMeleeBoss* n = _navigation.Get();
    glm::vec3 point;
    if (GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint(_playerController.Position(), _offsetRadius, point, 0.0f))
        _targetPoint = point;
    else
        _targetPoint = n ? n->Position() : glm::vec3(0.0f);
}

void MeleeBossSpecialAttackBehaviour::StartBehaviour() {
    EnemyNavigationMeleeBoss* n = _navigation.Get();
    // Without the tornado navigation the boss fights on with its main weapon.
    if (!n || _playerController.IsDead()) return;
    if (auto* p = _tornadoParticle.Get()) p->Play();
    n->Tornado(true);
    if (Weapon* w = _weaponAoE.Get()) w->CantShooting();
    NewTargetPoint();
    n->MovingToTarget(_targetPoint);
    if (BossSpinSounds* s = _spinSounds.Get()) s->PlaySpinningSound();
}

EnemyState MeleeBossSpecialAttackBehaviour::SpecialAttack(EnemyState state) {
    EnemyNavigationMeleeBoss* n = _navigation.Get();
    if (!n) return EnemyState::Chase;
    if (_playerController.IsDead()) return PlayerDead();
    if (n->IsReachedTargetPoint(_tolerance)) NewTargetPoint();
    const glm::vec3 own = n->Position();
    const glm::vec3 player = _playerController.Position();
    const float distance = glm::distance(own, player);
    if (Weapon* w = _weaponAoE.Get(); w && w->Range() > distance) w->Shooting(own);
    if (distance < _proximityDistance) {
        glm::vec3 away = own - player;
        // When both stand on the same spot there is no direction to normalise, and dividing by the
        // zero length would give NaN. The zero normal leaves the current direction unchanged.
        const glm::vec3 normal = glm::length(away) > 0.0f ? glm::normalize(away) : glm::vec3(0.0f);
        const glm::vec3 d = n->CurrentDirection();
        const glm::vec3 reflected = d - 2.0f * glm::dot(d, normal) * normal;
        _targetPoint = own + reflected * _offsetRadius;
    }
    n->MovingToTarget(_targetPoint);
    return state;
}

void MeleeBossSpecialAttackBehaviour::EndBehaviour() {
    // Clearing removes the live particles at once; merely stopping would let them whirl on for up
    // to 0.45 seconds after the spin.
    if (auto* p = _tornadoParticle.Get()) p->Stop(true, engine::StopBehavior::StopEmittingAndClear);
    if (EnemyNavigationMeleeBoss* n = _navigation.Get()) n->Tornado(false);
    if (BossSpinSounds* s = _spinSounds.Get()) s->StopAllSounds();
    // A strike still pending when the spin ends must not land.
    if (Weapon* w = _weaponAoE.Get()) {
        w->CantShooting();
        w->CancelAttack();
    }
}
