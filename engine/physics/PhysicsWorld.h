#pragma once
// A physics world: objects made of shapes, stepped at a fixed step, with queries and the touching
// pairs gathered after each step. Bullet stays behind this header.
//
// An object is one body (static, kinematic or dynamic) with a pose at its pivot. Its solid shapes
// form the body; each trigger shape is a separate sensor that follows the body. Shapes carry the
// ids that queries and contact events report; ids grow with creation, which is what makes query
// results and events come out in the same order on every run.
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

struct PhysicsObjectDesc {
    MotionType motion = MotionType::Static;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    float mass = 1.0f;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    uint32_t constraints = RigidbodyConstraintsNone;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
};

// A cone-twist joint in the manner of a character's limb: the twist turns about `axis`, the swing
// stays within swing1 (about `swingAxis`) and swing2 (about the axis normal to both).
struct ConeTwistJointDesc {
    PhysicsObjectId body = 0;       // the limb that carries the joint
    PhysicsObjectId connected = 0;  // the body it hangs from; 0 = the world
    glm::vec3 anchor{0.0f};         // in the limb's pivot space
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;   // degrees
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    bool enableCollision = false;
    bool enableProjection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    // Where the limits are centred: the limb's rotation in the connected body's pivot space (the
    // world's when it hangs from the world) and the anchor's place there. Without one, the poses
    // the bodies have whenever the joint is (re)made are taken.
    bool hasReference = false;
    glm::quat referenceRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 connectedAnchor{0.0f};
};

// The joint's frame in the limb's space: columns twist axis, the axis normal to both, swing axis.
glm::mat3 ConeTwistFrame(const glm::vec3& axis, const glm::vec3& swingAxis);

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;
    // Solver iterations of the whole world (at least 1).
    void SetSolverIterations(int iterations);

    // Objects.
    PhysicsObjectId CreateObject(const PhysicsObjectDesc& desc);
    // Removes the object with its shapes and joints; their touching pairs end with exit events.
    void DestroyObject(PhysicsObjectId object);
    bool HasObject(PhysicsObjectId object) const;
    int ObjectCount() const;

    // Shapes. The local pose is relative to the object's pivot.
    PhysicsShapeId AddShape(PhysicsObjectId object, const ShapeDesc& shape, const glm::vec3& localPosition,
                            const glm::quat& localRotation, bool trigger, int layer);
    void RemoveShape(PhysicsShapeId shape);
    void SetShapeGeometry(PhysicsShapeId shape, const ShapeDesc& desc, const glm::vec3& localPosition,
                          const glm::quat& localRotation);
    void SetShapeTrigger(PhysicsShapeId shape, bool trigger);
    void SetShapeLayer(PhysicsShapeId shape, int layer);
    void SetShapeEnabled(PhysicsShapeId shape, bool enabled);
    bool HasShape(PhysicsShapeId shape) const;
    PhysicsObjectId ShapeObject(PhysicsShapeId shape) const;
    bool ShapeIsTrigger(PhysicsShapeId shape) const;
    // World-space bounds of an enabled shape; false when there is none.
    bool ShapeBounds(PhysicsShapeId shape, glm::vec3& min, glm::vec3& max);

    // Body state.
    void SetMotion(PhysicsObjectId object, MotionType motion);
    MotionType Motion(PhysicsObjectId object) const;
    void SetLayer(PhysicsObjectId object, int layer);
    void SetMass(PhysicsObjectId object, float mass);
    float Mass(PhysicsObjectId object) const;
    // Teleports: no velocity is made from the jump.
    void SetPose(PhysicsObjectId object, const glm::vec3& position, const glm::quat& rotation);
    // Moves in the next step: a kinematic body sweeps there (pushing what it meets), a dynamic
    // one is put there keeping its velocity.
    void MovePose(PhysicsObjectId object, const glm::vec3& position, const glm::quat& rotation);
    void GetPose(PhysicsObjectId object, glm::vec3& position, glm::quat& rotation) const;
    glm::vec3 WorldCenterOfMass(PhysicsObjectId object) const;
    glm::vec3 LinearVelocity(PhysicsObjectId object) const;
    void SetLinearVelocity(PhysicsObjectId object, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(PhysicsObjectId object) const;
    void SetAngularVelocity(PhysicsObjectId object, const glm::vec3& velocity);
    void SetUseGravity(PhysicsObjectId object, bool useGravity);
    void SetDrag(PhysicsObjectId object, float drag, float angularDrag);
    void SetConstraints(PhysicsObjectId object, uint32_t constraints);
    void SetCollisionDetection(PhysicsObjectId object, CollisionDetectionMode mode);
    bool IsSleeping(PhysicsObjectId object) const;
    void WakeUp(PhysicsObjectId object);
    void Sleep(PhysicsObjectId object);

    // Forces act on dynamic bodies only.
    void AddForce(PhysicsObjectId object, const glm::vec3& force, ForceMode mode);
    void AddForceAtPosition(PhysicsObjectId object, const glm::vec3& force, const glm::vec3& position, ForceMode mode);
    void AddTorque(PhysicsObjectId object, const glm::vec3& torque, ForceMode mode);
    // A push away from `position` that falls off linearly to nothing at `radius` (radius 0 = no
    // fall-off); `upwardsModifier` lowers the apparent centre so that bodies are also lifted.
    void AddExplosionForce(PhysicsObjectId object, float force, const glm::vec3& position, float radius,
                           float upwardsModifier, ForceMode mode);

    // Joints.
    PhysicsJointId CreateConeTwistJoint(const ConeTwistJointDesc& desc);
    void DestroyJoint(PhysicsJointId joint);
    bool HasJoint(PhysicsJointId joint) const;
    void SetJointProjection(PhysicsJointId joint, bool enabled, float distance, float angle);
    // The anchor as seen from the limb and from the body it hangs from; apart when the joint gives.
    bool JointWorldAnchors(PhysicsJointId joint, glm::vec3& onBody, glm::vec3& onConnected) const;

    // One step of `dt` seconds; then ContactEvents() holds what started, went on and ended.
    void Step(float dt);
    const std::vector<ContactEventData>& ContactEvents() const;

    // Queries. Layer masks select shapes by their own layer.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHitData* hit);
    // All hits along the ray by distance (ties by shape id), at most `capacity`; returns the count.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHitData* hits,
                   int capacity, uint32_t layerMask, QueryTriggerInteraction triggers);
    // Shapes touching the volume by shape id, at most `capacity`; returns the count.
    int OverlapSphere(const glm::vec3& center, float radius, PhysicsShapeId* results, int capacity,
                      uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                   PhysicsShapeId* results, int capacity, uint32_t layerMask, QueryTriggerInteraction triggers);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
