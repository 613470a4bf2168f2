/*
 * Steers the battle camera indirectly: the camera follows an invisible child object, and Following
 * moves that child relative to the character. Init stores the camera and starts the follow; Follow
 * and UnFollow switch it later. Camera, child and elevator are held as handles and looked up at
 * each use, so a missing camera is skipped.
 */
#include "Battle/Player/PlayerCamera.h"

#include <algorithm>

#include "CameraController.h"
#include "engine/core/GameObject.h"

void PlayerCamera::Init() {
    CameraController* rig = CameraController::Instance.Get();
    Init(rig ? rig->BattleVirtualCamera() : nullptr);
}

void PlayerCamera::Init(engine::VirtualCamera* virtualCamera) {
    _virtualCamera = virtualCamera;
    Follow();
}

void PlayerCamera::Follow() {
    engine::VirtualCamera* camera = _virtualCamera.Get();
    engine::GameObject* target = _invisibleCameraTarget.Get();
    if (camera) camera->SetFollow(target ? &target->transform() : nullptr);
}

void PlayerCamera::UnFollow() {
    if (engine::VirtualCamera* camera = _virtualCamera.Get()) camera->SetFollow(nullptr);
}

void PlayerCamera::SetElevator(engine::Transform* elevatorTransform) {
    _elevatorTransform = elevatorTransform ? &elevatorTransform->gameObject() : nullptr;
}

void PlayerCamera::Following(const glm::vec3& dir) {
    engine::GameObject* target = _invisibleCameraTarget.Get();
    if (!_virtualCamera || !target) return;
    float offX = std::clamp(_horizontalOffsetSpeed * dir.x, -_maxHorizontalOffset, _maxHorizontalOffset);
    float offZ = std::clamp(_verticalOffsetSpeed * dir.z, -_maxVerticalOffset, _maxVerticalOffset);
    float z = offZ;
    // Without an exit elevator (a boss sub-area before it is set) the view is not held back.
    if (engine::GameObject* elevator = _elevatorTransform.Get()) {
        // With the default settings, offZ 2, the character at z 10 and the elevator at z 20, the
        // limit is -7 - (2 + 10 - 20) = 1, so the child sits 1 ahead instead of 2.
        float limit = _minDistanceToElevator - (offZ + transform().Position().z - elevator->transform().Position().z);
        z = std::min(offZ, limit);
    }
    target->transform().SetLocalPosition({offX, 0.0f, z});
}
