#pragma once
// Stand, turn toward the player character, aim and fire once the aim delay has run out; back to
// the chase when the line is blocked or the player is out of the weapon's range.
#include "Battle/Enemy/EnemyBehaviourParts.h"
#include "Battle/Enemy/Interface/IEnemyAttack.h"

class EnemyNavigation;
class CharacterAnimationEnemy;
class Weapon;

class AttackBehaviour : public IEnemyAttack {
public:
    static constexpr float ShootDelayThreshold = 0.0f;

    AttackBehaviour(EnemyNavigation* navigation, PlayerController* playerController,
                    CharacterAnimationEnemy* animationEnemy, Weapon* weapon, float shootDelay,
                    bool ignoreWallInAttackState);

    void StartBehaviour() override;
    void EndBehaviour() override;
    EnemyState Attack(EnemyState state) override;

    float InitialAimDelay() const { return _initialAimDelay; }

protected:
    virtual EnemyState PlayerDead();
    virtual bool PlayerTooFar(float distanceToPlayer);
    virtual bool ObstacleBetweenEnemies(const glm::vec3& position, const glm::vec3& targetPosition,
                                        float distanceToPlayer);
    virtual EnemyState HandleObstaclesOrDistance(EnemyState state);
    virtual void AttackAction(const glm::vec3& myPosition, const glm::vec3& playerPosition);
    virtual void UpdateAimAndShoot(const glm::vec3& enemyPositionCenterOffset, const glm::vec3& directionToEnemy);

    engine::Handle<CharacterAnimationEnemy> _animationEnemy;
    engine::Handle<EnemyNavigation> _navigation;
    EnemyPlayerRef _playerController;
    engine::Handle<Weapon> _weapon;

    bool _ignoreWallInAttackState;
    float _initialAimDelay = 0.0f;
    float _shootDelay;
};
