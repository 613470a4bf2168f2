/*
 * Runs the exit ride as a chain in which each finished step starts the next: the character enters
 * the trigger, the door closes, the cabin rises, the victory call goes out. _exitStarted is set on
 * entry and not reset here, which keeps the ride from starting twice. A missing door or cabin
 * skips its tween but not the rest of the chain, so the sub-area can still end.
 */
#include "Battle/Elevator.h"

#include "Audio/AudioManager.h"
#include "Audio/Sound.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/PlayerTriggerFilter.h"
#include "GlobalEventManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

namespace {
void Play(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(sound, false);
}
}  // namespace

void Elevator::Init() {
    Closed();
    if (PlayerController* player = PlayerController::Instance.Get()) player->SetNewElevator(&transform());
}

void Elevator::Closed() {
    if (engine::Collider* c = _closedCollider.Get()) c->SetEnabled(true);
}

void Elevator::Opened() {
    // Once the ride has begun a later kill must not reopen the door under the character.
    if (_exitStarted) return;
    if (engine::Collider* c = _closedCollider.Get()) c->SetEnabled(false);
    if (engine::ParticleSystem* p = _openedParticle.Get()) p->Play();
    OpenedDoorAnimation();
    Play(Sound::ElevatorOpen);
    Play(Sound::ElevatorDoor);
}

void Elevator::OpenedDoorAnimation() {
    engine::GameObject* door = _rotatorDoor.Get();
    if (!door) return;
    // An unfinished tween must go first, or two of them would drive the same rotation.
    _doorTween.Kill();
    _doorTween = engine::Tween::RotateLocal(door->transform(), {0.0f, -90.0f, 0.0f}, 1.5f).SetEase(engine::Ease::InOutCubic);
}

void Elevator::OnTriggerEnter(engine::Collider& other) {
    if (_exitStarted || !PlayerTriggerFilter::PlayerOf(other)) return;
    // Set before anything else happens, so a second collider of the character entering the trigger
    // cannot start another ride.
    _exitStarted = true;
    if (engine::Collider* t = _triggerCollider.Get()) t->SetEnabled(false);
    CloseDoor();
}

void Elevator::CloseDoor() {
    engine::GameObject* cabin = _cabinRoot.Get();
    if (PlayerController* player = PlayerController::Instance.Get())
        player->DisableInElevator(cabin ? &cabin->transform() : &transform());
    if (engine::ParticleSystem* p = _openedParticle.Get()) p->Stop();
    ClosedDoorAnimation();
    Play(Sound::ElevatorDoor);
}

void Elevator::ClosedDoorAnimation() {
    engine::GameObject* door = _rotatorDoor.Get();
    _doorTween.Kill();
    if (!door) {
        CabinMoveUpAnimation();
        return;
    }
    // The door turns on from the open angle of -90 to -180 rather than back, and the cabin waits
    // for its completion.
    _doorTween = engine::Tween::RotateLocal(door->transform(), {0.0f, -180.0f, 0.0f}, 1.5f)
                     .SetEase(engine::Ease::InOutCubic)
                     .OnComplete([this] { CabinMoveUpAnimation(); });
}

void Elevator::CabinMoveUpAnimation() {
    engine::GameObject* cabin = _cabinRoot.Get();
    _cabinTween.Kill();
    if (!cabin) {
        CompleteCabinMoveUp();
        return;
    }
    _cabinTween = engine::Tween::MoveLocal(cabin->transform(), {0.0f, 15.0f, 0.0f}, 1.0f)
                      .SetEase(engine::Ease::InCubic)
                      .OnComplete([this] { CompleteCabinMoveUp(); });
}

void Elevator::CompleteCabinMoveUp() { GlobalEventManager::VictorySubArea(); }

void Elevator::OnDestroy() {
    // The completion lambdas hold a raw this, so the tweens must not outlive the component.
    _doorTween.Kill();
    _cabinTween.Kill();
}
