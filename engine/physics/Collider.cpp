/*
 * Shared collider state and its link to the physics scene. Enabling registers the collider,
 * disabling or destroying unregisters it, and changes in between refresh the live shape.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a shape in the world there is nothing to refresh; the new values just stay in the
    // fields.
    if (_physics && _shape) _physics->Refresh(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return _shape ? _body : nullptr; }

void Collider::Bounds(glm::vec3& min, glm::vec3& max) const {
    // Also falls through to the position when the world cannot give bounds for the shape.
    if (_physics && _shape && _physics->World().ShapeBounds(_shape, min, max)) return;
    min = max = const_cast<Collider*>(this)->transform().Position();
}

void Collider::OnEnable() { PhysicsScene::Of(GetScene()).Register(*this); }

void Collider::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void Collider::OnDestroy() {
    if (_physics) _physics->Unregister(*this);
}

}  // namespace engine
