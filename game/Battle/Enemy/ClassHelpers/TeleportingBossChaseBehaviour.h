/*
 * Holds the chase's tuning distances and the little state that must survive between ticks: the
 * current flee point, the last health seen and the rolled teleport threshold. The handles may come
 * back empty, so the methods test them at each use.
 */
#pragma once
// The teleporting boss keeps its distance: teleports when the player character comes too close,
// shoots when in range, flees when approached or hit, and runs in when out of range.
#include "Battle/Enemy/EnemyBehaviourParts.h"
#include "Battle/Enemy/Interface/IEnemyChase.h"

#include <glm/vec3.hpp>

class EnemyNavigation;
class EnemyBossHealth;
class Weapon;

class TeleportingBossChaseBehaviour : public IEnemyChase {
public:
    TeleportingBossChaseBehaviour(EnemyNavigation* navigation, PlayerController* playerController,
                                  EnemyBossHealth* health, Weapon* weapon, Weapon* teleportWeapon);

    void StartBehaviour() override;
    void EndBehaviour() override {}
    EnemyState Chase(EnemyState state) override;

    const glm::vec3& FleePoint() const { return _fleePoint; }
    bool Damaged() const { return _damaged; }

protected:
    virtual EnemyState PlayerDead() { return EnemyState::Idle; }
    virtual void FleeFromPlayer();
    virtual bool PlayerTooFar(float distanceToPlayer);

private:
    glm::vec3 GenerateFleePoint() const;
    void MoveToFleePoint();

    engine::Handle<EnemyNavigation> _navigation;
    EnemyPlayerRef _playerController;
    engine::Handle<EnemyBossHealth> _health;
    engine::Handle<Weapon> _weapon;
    engine::Handle<Weapon> _teleportWeapon;
    int _lastSavedHealth = 0;
    // Rolled again between the two limits below whenever the chase starts, so the teleport does
    // not trigger at one fixed distance.
    float _currentDistanceToUseTeleport = 2.5f;
    float _minDistanceToUseTeleport = 2.5f;
    float _maxDistanceToUseTeleport = 3.0f;
    float _fleeDistance = 7.0f;
    // Kept above _fleeDistance: a point 9 to 11 from the player lies outside the radius of 7 that
    // starts a flee.
    float _minFleeDistance = 9.0f;
    float _maxFleeDistance = 11.0f;
    float _rangeRandomPoint = 15.0f;
    // Full width of the flee cone in degrees; 100 allows up to 50 to either side of straight away.
    float _fleeAngle = 100.0f;
    // True while a chosen flee point is still in use; false lets the next flee generate one.
    bool _generateNewFlee = false;
    bool _canFlee = false;
    bool _running = false;
    bool _damaged = false;
    glm::vec3 _fleePoint{0.0f};
};
