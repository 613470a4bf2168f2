#pragma once
// What OnCollisionEnter receives: the other side of the contact, seen from the receiver.
#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
    Handle<Collider> collider;    // the other collider
    Handle<Rigidbody> rigidbody;  // its body, if any
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};  // of the other body relative to the receiver's

    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    int ContactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
