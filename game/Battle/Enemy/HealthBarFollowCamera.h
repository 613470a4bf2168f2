#pragma once
// Tilts an enemy's world-space bar toward the camera: the further the enemy is from the middle of
// the view, the more it tilts.
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"

class HealthBarFollowCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> healthBarRectTransform;
    engine::Handle<engine::GameObject> _enemyTransform;
    float angleOffset = 30.0f;

    void Init(engine::Transform* playerCamera);
    void Stop() { _disposable.Dispose(); }
    // The tilt in degrees for a camera and an enemy; 0 plus the offset when they coincide.
    static float TiltAngle(const glm::vec3& cameraPosition, const glm::vec3& cameraForward,
                           const glm::vec3& enemyPosition, float angleOffset);

    void OnDestroy() override { Stop(); }

private:
    bool Follow();
    engine::Handle<engine::GameObject> _playerCamera;
    engine::Disposable _disposable;
};
