/*
 * Runs the idle state: StartBehaviour halts the running and aiming animation and the navigation's
 * running, then each Idle call hands over to the search. EnemySearch::Run does the looking and
 * returns the state wanted next.
 */
#include "Battle/Enemy/IdleBehaviour.h"

#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/EnemySearch.h"

namespace {
// Keeps a handle to the owning object in place of the raw transform, with an empty handle for
// null.
engine::Handle<engine::GameObject> ObjectOf(engine::Transform* t) {
    return t ? engine::Handle<engine::GameObject>(&t->gameObject()) : engine::Handle<engine::GameObject>();
}
}  // namespace

IdleBehaviour::IdleBehaviour(engine::Transform* transform, EnemyNavigation* navigation,
                             PlayerController* playerController, engine::Transform* rotator,
                             CharacterAnimationEnemy* animationEnemy, float chaseRange)
    : _navigation(navigation),
      _animationEnemy(animationEnemy),
      _transform(ObjectOf(transform)),
      _playerController(playerController),
      _rotator(ObjectOf(rotator)),
      _searchRadius(chaseRange) {}

void IdleBehaviour::StartBehaviour() {
    if (auto* a = _animationEnemy.Get()) {
        a->RunMovement(false);
        a->StopAim();
    }
    if (auto* n = _navigation.Get()) n->IsRunning(false);
}

void IdleBehaviour::EndBehaviour() {}

EnemyState IdleBehaviour::Idle(EnemyState state) { return Search(state); }

EnemyState IdleBehaviour::Search(EnemyState state) {
    // The timer is a member, so the wait between searches carries over from one call to the next.
    return EnemySearch::Run(state, _searchTimer, _searchCooldown, _searchRadius, _playerController, _transform,
                            _rotator);
}
