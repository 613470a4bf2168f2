#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
// dynamic_cast<T*> of a component, with what it found for each component class kept: whether
// the class converts to T, and the offset of its T part, hold for every object of that class,
// while a cast that fails walks the class's bases comparing type names each time, and lookups
// ask about the same classes over and over. Four classes share a set (one cache line), the one
// found last first, so classes that meet in a set do not keep casting again; the result is
// always the cast's own.
template <class T>
T* ComponentCast(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    struct alignas(64) Set {
        Entry ways[4];
    };
    constexpr std::ptrdiff_t NotConvertible = std::numeric_limits<std::ptrdiff_t>::min();
    static thread_local Set table[16];
    const std::type_info* type = &typeid(*c);
    Entry* ways = table[(reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 60].ways;
    for (int w = 0; w < 4; ++w)
        if (ways[w].type == type)
            return ways[w].offset == NotConvertible ? nullptr
                                                    : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + ways[w].offset);
    T* t = dynamic_cast<T*>(c);
    for (int w = 3; w > 0; --w) ways[w] = ways[w - 1];
    ways[0].type = type;
    ways[0].offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : NotConvertible;
    return t;
}
}  // namespace detail

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = layer;
        _transform.ListIfWatched();
    }
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Transform& GetTransform() { return _transform; }
    Scene& GetScene() const { return *_scene; }

    // Object path from the root, "Root/Child/Leaf".
    std::string Path() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        raw->_frameCallbacks = Component::FrameCallbacksOf<T>();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Changes whenever a component is added to or removed from this object, so lookups can be kept.
    uint64_t ComponentsVersion() const { return _componentsVersion; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (IsDestroyed() || (!includeInactive && !_activeInHierarchy)) return;
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : _transform.Children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _freed = false;
    size_t _sceneIndex = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    uint64_t _componentsVersion = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
