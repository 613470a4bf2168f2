#pragma once
// A boss's idle: the ordinary look-out, with its rage held while it stands.
#include "Battle/Enemy/IdleBehaviour.h"

class RageMeter;

class IdleBossBehaviour : public IdleBehaviour {
public:
    IdleBossBehaviour(engine::Transform* transform, EnemyNavigation* navigation, PlayerController* playerController,
                      engine::Transform* rotator, CharacterAnimationEnemy* animationEnemy, float chaseRange,
                      RageMeter* rageMeter);

    void StartBehaviour() override;
    void EndBehaviour() override;

private:
    engine::Handle<RageMeter> _rageMeter;
};
