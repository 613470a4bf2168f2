#pragma once
// A virtual camera: one candidate shot for the real camera. The brain shows the enabled virtual
// camera of highest priority. With a follow target it keeps followOffset from it (in world space),
// approaching with damping; with a look-at target it turns to face it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;
};

class VirtualCamera : public Component {
public:
    int Priority() const { return _priority; }
    void SetPriority(int priority);

    // Null clears. Targets are held weakly: a destroyed target reads as none.
    void SetFollow(Transform* target);
    Transform* Follow() const;
    void SetLookAt(Transform* target);
    Transform* LookAt() const;

    LensSettings lens;
    glm::vec3 followOffset{0.0f, 10.0f, -8.0f};
    // Seconds to cover most of the way to the target per axis; 0 follows rigidly.
    glm::vec3 damping{1.0f, 1.0f, 1.0f};
    float lookAtDamping = 0.0f;

    // Places the camera at once: the next state is exactly this, with no damping and no blend
    // from the brain toward it.
    void ForceCameraPosition(const glm::vec3& position, const glm::quat& rotation);
    // Drops damping history so the next update snaps onto the target.
    void PreviousStateIsValid(bool valid) { _stateValid = valid; }

    // The shot as of the last update (the object's transform when never updated).
    const CameraState& State() const { return _state; }
    // Advances follow and look-at by dt seconds; called by the brain.
    void UpdateCameraState(float deltaTime);
    // Set by ForceCameraPosition, taken (and cleared) by the brain.
    bool ConsumeForcedFlag();

    // Raised in order of activation, so a brain can tell which camera went live most recently.
    uint64_t ActivationStamp() const { return _activationStamp; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    Handle<GameObject> _follow;
    Handle<GameObject> _lookAt;
    CameraState _state;
    bool _stateValid = false;
    bool _forced = false;
    uint64_t _activationStamp = 0;
};

}  // namespace engine
