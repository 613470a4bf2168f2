/*
 * Sets the bar's pitch on every update from the angle between the camera's forward axis and the
 * line to the enemy. Init subscribes Follow to the frame stream, and Follow applies TiltAngle
 * until the subscription is disposed.
 */
#include "Battle/Enemy/HealthBarFollowCamera.h"

#include "engine/core/FrameStreams.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

float HealthBarFollowCamera::TiltAngle(const glm::vec3& cameraPosition, const glm::vec3& cameraForward,
                                       const glm::vec3& enemyPosition, float offset) {
    glm::vec3 line = enemyPosition - cameraPosition;
    float p = glm::length(line) * glm::length(cameraForward);
    float angle = 0.0f;
    // Skips a zero or non-finite product, which would make the division meaningless. The clamp
    // keeps rounding from pushing the cosine past 1, where acos gives NaN.
    if (p > 1e-15f && std::isfinite(p))
        angle = glm::degrees(std::acos(std::clamp(glm::dot(line, cameraForward) / p, -1.0f, 1.0f)));
    // With an offset of 30, an enemy 20 degrees off the view axis gets 50, on whichever side it
    // is.
    return angle + offset;
}

void HealthBarFollowCamera::Init(engine::Transform* playerCamera) {
    // Drops the earlier subscription, so repeated calls leave only one; a null camera just stops
    // the following.
    _disposable.Dispose();
    _playerCamera = playerCamera ? engine::Handle<engine::GameObject>(&playerCamera->gameObject())
                                 : engine::Handle<engine::GameObject>();
    if (!playerCamera) return;
    _disposable = engine::FrameStreams::Subscribe(engine::FramePhase::Update, [this] { return Follow(); },
                                                  "HealthBarFollowCamera.Follow");
    _disposable.AddTo(*this);
}

bool HealthBarFollowCamera::Follow() {
    engine::GameObject* camera = _playerCamera.Get();
    engine::GameObject* bar = healthBarRectTransform.Get();
    engine::GameObject* enemy = _enemyTransform.Get();
    if (!camera || !bar || !enemy) return true;
    float angle = TiltAngle(camera->transform().Position(), camera->transform().Forward(), enemy->transform().Position(),
                            angleOffset);
    bar->transform().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(1, 0, 0)));
    return true;
}
