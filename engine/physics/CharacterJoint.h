#pragma once
// A cone-twist joint on a limb's body, hanging from the connected body (or the world).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;
class PhysicsScene;

class CharacterJoint : public Component {
public:
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    // In the limb's own space.
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    bool enableCollision = false;

    bool EnableProjection() const { return _enableProjection; }
    void SetEnableProjection(bool enabled);
    float ProjectionDistance() const { return _projectionDistance; }
    void SetProjectionDistance(float distance);
    float ProjectionAngle() const { return _projectionAngle; }
    void SetProjectionAngle(float angle);
    // Kept for the templates; the solver always preprocesses.
    bool enablePreprocessing = true;

    bool IsInWorld() const;
    // Where the limb's anchor and the connected body's anchor are; apart when the joint gives.
    bool WorldAnchors(glm::vec3& onLimb, glm::vec3& onConnected) const;
    // Re-creates the joint from the current poses and settings: the limits are centred on the
    // limb's pose relative to the connected body as it is now.
    void Rebuild();
    // Turns the limb about its anchor until its rotation relative to the connected body lies
    // within the limits (with a little room inside them); true when it had to be turned. The
    // limits are centred on the pose the joint was first made in, not the one the limb has now.
    bool ClampPoseToLimits();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    Handle<Rigidbody> _connected;
    bool _enableProjection = false;
    float _projectionDistance = 0.1f;
    float _projectionAngle = 180.0f;
    // The limb's rotation relative to the connected body (or the world) and the anchor on it,
    // taken when the joint is first made and kept when it is made again: a limb whose body is
    // rebuilt (kinematic to dynamic at a death) keeps the limits it was rigged with.
    bool _hasReference = false;
    glm::quat _referenceRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _connectedAnchor{0.0f};
    PhysicsScene* _physics = nullptr;
    PhysicsJointId _joint = 0;
    PhysicsObjectId _builtBody = 0, _builtConnected = 0;
    uint64_t _sequence = 0;
};

}  // namespace engine
