/*
 * Holds the boss's rage while it idles: StartBehaviour pauses the meter before the ordinary idle
 * begins, and EndBehaviour releases it. The calls must come in pairs, or the meter stays paused.
 * Without a meter the boss idles all the same.
 */
#include "Battle/Enemy/ClassHelpers/IdleBossBehaviour.h"

#include "Battle/Enemy/BossHelpers/RageMeter.h"

IdleBossBehaviour::IdleBossBehaviour(engine::Transform* transform, EnemyNavigation* navigation,
                                     PlayerController* playerController, engine::Transform* rotator,
                                     CharacterAnimationEnemy* animationEnemy, float chaseRange, RageMeter* rageMeter)
    : IdleBehaviour(transform, navigation, playerController, rotator, animationEnemy, chaseRange),
      _rageMeter(rageMeter) {}

void IdleBossBehaviour::StartBehaviour() {
    if (RageMeter* rage = _rageMeter.Get()) rage->Pause(true);
    IdleBehaviour::StartBehaviour();
}

void IdleBossBehaviour::EndBehaviour() {
    if (RageMeter* rage = _rageMeter.Get()) rage->Pause(false);
}
