/*
 * Picks the boss's next move on each chase tick from the distance to the player, the state of its
 * two weapons and any change in health. Teleport and attack leave the chase at once; otherwise one
 * movement branch runs. A flee lasts many ticks, so its goal is kept in _fleePoint: FleeFromPlayer
 * chooses it once, and MoveToFleePoint heads there and releases it on arrival.
 */
#include "Battle/Enemy/ClassHelpers/TeleportingBossChaseBehaviour.h"

#include "Battle/Enemy/EnemyBossHealth.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Weapons/Weapon.h"
#include "GloballyUpdatedNavMeshSurface.h"
#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

TeleportingBossChaseBehaviour::TeleportingBossChaseBehaviour(EnemyNavigation* navigation,
                                                             PlayerController* playerController,
                                                             EnemyBossHealth* health, Weapon* weapon,
                                                             Weapon* teleportWeapon)
    : _navigation(navigation), _playerController(playerController), _health(health), _weapon(weapon),
      _teleportWeapon(teleportWeapon), _lastSavedHealth(health ? health->GetHealth() : 0) {}

// _lastSavedHealth is left alone here, so health lost during another state still counts as a hit
// once Chase compares it.
void TeleportingBossChaseBehaviour::StartBehaviour() {
    _generateNewFlee = _canFlee = _running = _damaged = false;
    _fleePoint = _playerController.Position();
    _currentDistanceToUseTeleport = engine::Random::Range(_minDistanceToUseTeleport, _maxDistanceToUseTeleport);
}

EnemyState TeleportingBossChaseBehaviour::Chase(EnemyState state) {
    if (_playerController.IsDead()) return PlayerDead();
    EnemyNavigation* n = _navigation.Get();
    Weapon* w = _weapon.Get();
    if (!n) return state;
    const glm::vec3 player = _playerController.Position();
    const float d = glm::distance(n->Position(), player);
    Weapon* t = _teleportWeapon.Get();
    // Tested before the main weapon, so a close player triggers the teleport even when a shot is
    // possible. With a rolled threshold of 2.8, a player at 2.6 triggers it and one at 2.9 does
    // not.
    if (t && d < _currentDistanceToUseTeleport && !t->IsReloading() && !t->IsStartedAttack())
        return EnemyState::SpecialAttack;
    if (w && !w->IsReloading() && d <= w->Range()) return EnemyState::Attack;
    // Any difference counts as a hit, a rise included. _damaged then keeps the flee branch chosen
    // beyond _fleeDistance until the flee point is reached.
    if (EnemyBossHealth* h = _health.Get(); h && h->GetHealth() != _lastSavedHealth) {
        _damaged = true;
        _lastSavedHealth = h->GetHealth();
    }
    if (d <= _fleeDistance || _damaged) {
        _canFlee = true;
        FleeFromPlayer();
    } else if (PlayerTooFar(d)) {
        _running = true;
        n->IsRunning(true);
        n->MovingToTarget(player);
    } else if (glm::distance(n->Position(), _fleePoint) > 0.1f) {
        MoveToFleePoint();
    } else {
        n->IsRunning(false);
        n->LookAtTargetY(player);
    }
    return EnemyState::Chase;
}

bool TeleportingBossChaseBehaviour::PlayerTooFar(float distanceToPlayer) {
    Weapon* w = _weapon.Get();
    return !w || distanceToPlayer > w->Range();
}

void TeleportingBossChaseBehaviour::FleeFromPlayer() {
    if (!_generateNewFlee) {
        _fleePoint = GenerateFleePoint();
        _generateNewFlee = true;
    }
    MoveToFleePoint();
}

void TeleportingBossChaseBehaviour::MoveToFleePoint() {
    EnemyNavigation* n = _navigation.Get();
    if (!n) return;
    n->MovingToTarget(_fleePoint);
    const bool reached = n->IsReachedTargetPoint(0.1f);
    // Releasing the point only on arrival stops the boss from picking a new direction on every
    // tick of a flee.
    if (reached) {
        _damaged = false;
        _generateNewFlee = false;
    }
    _running = !reached;
    n->IsRunning(!reached);
}

glm::vec3 TeleportingBossChaseBehaviour::GenerateFleePoint() const {
    EnemyNavigation* n = _navigation.Get();
    const glm::vec3 own = n ? n->Position() : glm::vec3(0.0f);
    const glm::vec3 player = _playerController.Position();
    glm::vec3 away = own - player;
    away.y = 0.0f;
    // Normalizing a zero vector would give NaN, hence the length check for a boss level with the
    // player on the ground plane.
    away = glm::length(away) > 0.0f ? glm::normalize(away) : glm::vec3(0.0f);
    const float half = _fleeAngle * 0.5f;
    const float angle = engine::Random::Range(-half, half);
    const glm::vec3 direction = glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)) * away;
    // The distance is counted from the player, not the boss. With the player at the origin and the
    // boss at (4, 0, 0), an angle of 0 and a distance of 10 give (10, 0, 0).
    const glm::vec3 candidate = player + direction * engine::Random::Range(_minFleeDistance, _maxFleeDistance);
    if (n && n->CanReachPoint(candidate)) return candidate;
    glm::vec3 point;
    // Used when the candidate cannot be reached, such as behind the level's edge. If this fails
    // too, the boss's own position serves as the goal.
    if (GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint(own, _rangeRandomPoint, point, 0.0f)) return point;
    return own;
}
