#pragma once
// The arrival elevator of every sub-area after the first: the cabin rises into place with the
// character inside, the door opens, the character walks out to the origin, and then it reports.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

class PlayerController;

class ElevatorStart : public engine::Component {
public:
    // Set by the template.
    engine::Handle<engine::GameObject> _rotatorDoor;
    engine::Handle<engine::GameObject> _cabinRoot;
    engine::Handle<engine::GameObject> _rootForPlayer;

    engine::Event<> OnFinishAnimation;

    engine::Transform* RootForPlayer() const;
    void StartAnimation(PlayerController* playerController);
    void OnDestroy() override;

private:
    void CabinMoveUpAnimation();
    void OpenedDoorAnimation();
    void CompleteOpenedDoor();
    void FinishAnimation();

    engine::Handle<PlayerController> _playerController;
    engine::Tween _cabinTween, _doorTween, _playerTween;
};
