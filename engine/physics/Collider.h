#pragma once
// Base of the collider components. A collider joins the body of the nearest enabled Rigidbody on
// its object or above it; without one it is a static collider of its own.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;
class PhysicsScene;

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's own (scaled) space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The body this collider is part of, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // World-space bounds; zero-size at the object's position while the collider is not in a world.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    bool IsInWorld() const { return _shape != 0; }
    PhysicsShapeId ShapeId() const { return _shape; }

    // The shape in world units for the object's current scale.
    virtual ShapeDesc BuildShape(const glm::vec3& lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Subclasses call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsScene;
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};

    // Kept by PhysicsScene.
    PhysicsScene* _physics = nullptr;
    PhysicsShapeId _shape = 0;
    PhysicsObjectId _ownObject = 0;  // static colliders own their object
    Rigidbody* _body = nullptr;
    uint64_t _syncedVersion = ~0ull;
    int _layer = 0;
    uint64_t _sequence = 0;
    TransformWatch _watch;  // linked to its transform while registered
    ShapeDesc _desc;
    glm::vec3 _localPos{0.0f};
    glm::quat _localRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
