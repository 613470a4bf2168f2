/*
 * Switches or removes an object's colliders as a group, searching the hierarchy anew on each call
 * instead of keeping a list.
 */
#include "Battle/Enemy/ColliderOperations.h"
#include "Battle/Enemy/ActiveDescendants.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace Drask::Global::System {

void ColliderOperations::EnableColliders() {
    for (auto* c : ActiveDescendants::Find<engine::Collider>(gameObject())) c->SetEnabled(true);
}

void ColliderOperations::DisableColliders() {
    for (auto* c : ActiveDescendants::Find<engine::Collider>(gameObject())) c->SetEnabled(false);
}

// Unlike disabling, this cannot be undone by EnableColliders, which only finds colliders that
// still exist.
void ColliderOperations::DestroyColliders() {
    for (auto* c : ActiveDescendants::Find<engine::Collider>(gameObject())) GetScene().Destroy(c);
}

}  // namespace Drask::Global::System
