/*
 * Resolves the handles stored in a collision record on each call; the object and transform are
 * reached through the collider, so both are null when that handle resolves to nothing.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* Collision::GetCollider() const { return collider.Get(); }
Rigidbody* Collision::GetRigidbody() const { return rigidbody.Get(); }

GameObject* Collision::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
