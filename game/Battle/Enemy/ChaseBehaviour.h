#pragma once
// Run at the player character until it is within a randomly shortened weapon range in clear line.
#include "Battle/Enemy/EnemyBehaviourParts.h"
#include "Battle/Enemy/Interface/IEnemyChase.h"
#include "SharedData.h"

class EnemyNavigation;
class Weapon;

class ChaseBehaviour : public IEnemyChase {
public:
    ChaseBehaviour(EnemyNavigation* navigation, PlayerController* playerController, Weapon* weapon,
                   bool ignoreWallInAttackState);

    void StartBehaviour() override;
    void EndBehaviour() override;
    EnemyState Chase(EnemyState state) override;

    float AdjustedAttackRadius() const { return _adjustedAttackRadius; }
    bool CanInstantlyAttackFlag() const { return _canInstantlyAttack; }
    // The stop distance for a depth inside the range: range - depth, at least the minimum radius but
    // never beyond the range itself, so that a short weapon still reaches from where it stops.
    static float AdjustedRadius(float attackRadius, float depth);

protected:
    virtual EnemyState PlayerDead();
    virtual EnemyState CanInstantlyAttack();
    virtual bool PlayerTooFar(float distanceToPlayer);
    virtual EnemyState MoveToPlayer(EnemyState state);
    virtual bool ObstacleBetweenEnemies(const glm::vec3& position, const glm::vec3& targetPosition,
                                        float distanceToPlayer);

    engine::Handle<EnemyNavigation> _navigation;
    EnemyPlayerRef _playerController;
    float _attackRadius;
    float _adjustedAttackRadius;
    float _depthOffsetMin = 0.3f;
    float _depthOffsetMax = 1.0f;
    bool _canInstantlyAttack = false;
    bool _ignoreWallInAttackState;
    const float MIN_ATTACK_RADIUS = SharedData::ChaseMinAttackRadius;
};
