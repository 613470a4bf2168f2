#pragma once
// The exit elevator of a sub-area: closed while enemies remain, opened when the kill target is
// reached; the character stepping in closes the door, rides the cabin up and ends the sub-area.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class Elevator : public engine::Component {
public:
    // Set by the template.
    engine::Handle<engine::Collider> _triggerCollider;  // on this object
    engine::Handle<engine::Collider> _closedCollider;
    engine::Handle<engine::GameObject> _rotatorDoor;
    engine::Handle<engine::GameObject> _cabinRoot;
    engine::Handle<engine::ParticleSystem> _openedParticle;

    void Init();
    void Opened();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    bool IsExitStarted() const { return _exitStarted; }

private:
    void Closed();
    void CloseDoor();
    void OpenedDoorAnimation();
    void ClosedDoorAnimation();
    void CabinMoveUpAnimation();
    void CompleteCabinMoveUp();

    engine::Tween _cabinTween, _doorTween;
    bool _exitStarted = false;
};
