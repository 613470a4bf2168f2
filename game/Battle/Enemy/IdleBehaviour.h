/*
 * Declares the idle behaviour, which sees the world only through handles and the player reference
 * given to its constructor. Idle forwards to Search, and the state returned is the one wanted
 * next.
 */
#pragma once
// Stand still and look for the player character every 0.1 s.
#include "Battle/Enemy/EnemyBehaviourParts.h"
#include "Battle/Enemy/Interface/IEnemyIdle.h"
#include "engine/core/GameObject.h"

class EnemyNavigation;
class CharacterAnimationEnemy;

class IdleBehaviour : public IEnemyIdle {
public:
    IdleBehaviour(engine::Transform* transform, EnemyNavigation* navigation, PlayerController* playerController,
                  engine::Transform* rotator, CharacterAnimationEnemy* animationEnemy, float chaseRange);

    void StartBehaviour() override;
    void EndBehaviour() override;
    EnemyState Idle(EnemyState state) override;
    // Virtual, so a derived class can change how the player is found and keep the rest.
    virtual EnemyState Search(EnemyState state);

    float SearchTimer() const { return _searchTimer; }

protected:
    engine::Handle<EnemyNavigation> _navigation;
    engine::Handle<CharacterAnimationEnemy> _animationEnemy;
    engine::Handle<engine::GameObject> _transform;
    EnemyPlayerRef _playerController;
    engine::Handle<engine::GameObject> _rotator;
    float _searchCooldown = 0.1f;
    float _searchTimer = 0.0f;
    // Has no default here; the constructor sets it from the enemy's chase range.
    float _searchRadius;
};
