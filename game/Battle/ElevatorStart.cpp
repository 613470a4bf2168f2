/*
 * Plays the arrival as a chain of tweens, the completion of one starting the next: the cabin
 * rises, the door opens, the character walks out, OnFinishAnimation is raised. The arrival camera
 * goes on at the start and off again when the chain ends, whether the walk was finished or the
 * character was gone. The character is kept as a handle and looked up again after the waits, since
 * it can be destroyed in between.
 */
#include "Battle/ElevatorStart.h"

#include "Audio/AudioManager.h"
#include "Audio/Sound.h"
#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"
#include "Battle/Player/PlayerController.h"
#include "CameraController.h"
#include "engine/core/GameObject.h"

namespace {
void Play(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(sound, false);
}
void ArrivalCamera(bool on) {
    if (CameraController* cameras = CameraController::Instance.Get()) cameras->SpawnInElevatorVirtualCamera(on);
}
}  // namespace

// Null when the template set no root, so callers have to check.
engine::Transform* ElevatorStart::RootForPlayer() const {
    engine::GameObject* root = _rootForPlayer.Get();
    return root ? &root->transform() : nullptr;
}

void ElevatorStart::StartAnimation(PlayerController* playerController) {
    CabinMoveUpAnimation();
    _playerController = playerController;
    ArrivalCamera(true);
}

void ElevatorStart::CabinMoveUpAnimation() {
    engine::GameObject* cabin = _cabinRoot.Get();
    _cabinTween.Kill();
    if (!cabin) {
        OpenedDoorAnimation();
        return;
    }
    _cabinTween = engine::Tween::MoveLocal(cabin->transform(), {0.0f, 8.6f, 0.0f}, 1.0f)
                      .SetEase(engine::Ease::InCubic)
                      .OnComplete([this] { OpenedDoorAnimation(); });
}

void ElevatorStart::OpenedDoorAnimation() {
    engine::GameObject* door = _rotatorDoor.Get();
    _doorTween.Kill();
    Play(Sound::ElevatorOpen);
    Play(Sound::ElevatorDoor);
    if (!door) {
        CompleteOpenedDoor();
        return;
    }
    _doorTween = engine::Tween::RotateLocal(door->transform(), {0.0f, -90.0f, 0.0f}, 1.0f)
                     .SetEase(engine::Ease::InOutCubic)
                     .OnComplete([this] { CompleteOpenedDoor(); });
}

void ElevatorStart::CompleteOpenedDoor() {
    PlayerController* player = _playerController.Get();
    if (!player) {
        // The character is gone (a death or the lobby): nothing walks out, nothing is reported.
        ArrivalCamera(false);
        return;
    }
    // The run animation has to be switched by hand, because the tween below moves only the
    // transform.
    if (CharacterAnimationPlayer* animation = player->Animation()) {
        animation->RunMovement(true);
        animation->StopAim();
    }
    _playerTween.Kill();
    // The time is fixed, so the pace follows from the distance: 5 units in 1.25 seconds make 4
    // units per second. Linear easing keeps that pace even under the run animation.
    _playerTween = engine::Tween::Move(player->transform(), {0.0f, 0.0f, 0.0f}, 1.25f)
                       .SetEase(engine::Ease::Linear)
                       .OnComplete([this] { FinishAnimation(); });
}

void ElevatorStart::FinishAnimation() {
    if (PlayerController* player = _playerController.Get())
        if (CharacterAnimationPlayer* animation = player->Animation()) animation->RunMovement(false);
    // The camera is released before the event, so listeners already find the arrival view switched
    // off.
    ArrivalCamera(false);
    OnFinishAnimation.Invoke();
}

void ElevatorStart::OnDestroy() {
    // Each tween's completion lambda captures this, so all three have to end with the component.
    _cabinTween.Kill();
    _doorTween.Kill();
    _playerTween.Kill();
}
