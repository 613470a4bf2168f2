/*
 * Passes the injector to each component not yet destroyed, a parent's components before its
 * children's, with every call wrapped in Scene::Guard.
 */
#include "engine/core/Injector.h"

#include "engine/core/Scene.h"

namespace engine {

void Injector::InjectInto(GameObject& root) {
    for (auto& c : root.Components())
        if (!c->IsDestroyed()) Scene::Guard(c.get(), "InjectDependencies", [&] { c->InjectDependencies(*this); });
    for (Transform* child : root.transform().Children()) InjectInto(child->gameObject());
}

}  // namespace engine
