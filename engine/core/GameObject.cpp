/*
 * Holds the parts of GameObject and Component that need the full Scene type. State changes are
 * stored on the object first and then reported to the scene, and routine calls are passed on to
 * it. Setting a flag to its present value does nothing, and a destroyed object reports no change.
 */
#include "engine/core/GameObject.h"

#include <cxxabi.h>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _transform(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (!IsDestroyed()) _scene->OnActiveSelfChanged(*this);
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    _transform.ListIfWatched();
    for (Transform* c : _transform.Children()) c->gameObject().SetLayerRecursively(layer);
}

std::string GameObject::Path() const {
    std::string path = _name;
    // Prepends each ancestor in turn: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (const Transform* p = _transform.Parent(); p; p = p->Parent()) path = p->gameObject().Name() + "/" + path;
    return path;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Must be set before the scene is told, because transform() and GetScene() on the component
    // dereference it without a check.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    ++_componentsVersion;
    _scene->OnComponentAdded(*raw);
}

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::GetScene() const { return _gameObject->GetScene(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // A component not yet attached has no object, so only the flag is kept.
    if (_gameObject && !IsDestroyed()) _gameObject->GetScene().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !IsDestroyed() && _gameObject && _gameObject->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) { return GetScene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetScene().StopRoutine(id); }
void Component::StopAllRoutines() { GetScene().StopRoutinesOf(*this); }

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name if demangling fails. The demangled buffer comes from malloc,
    // hence the free, which accepts null.
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return out;
}

}  // namespace engine
